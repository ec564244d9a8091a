#include "Device.h"

#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace {

// Copies between the layer's images are its own; BitBlt, which they stand in for, is their
// measure, pixel for pixel and byte for byte.
struct TCopyCase {
    const char* Name;
    int Width, Height; // of the copied image, onto one of 16 x 12
    int X, Y;
};

const TCopyCase Copies[] = {
    {"Inside", 5, 4, 3, 2},
    {"AtTheTopLeftCorner", 5, 4, 0, 0},
    {"AtTheBottomRightCorner", 5, 4, 11, 8},
    {"OverTheLeftEdge", 5, 4, -2, 3},
    {"OverTheRightEdge", 5, 4, 13, 3},
    {"OverTheTopEdge", 5, 4, 6, -1},
    {"OverTheBottomEdge", 5, 4, 6, 10},
    {"OverTheTopLeftCorner", 5, 4, -3, -2},
    {"OverTheTopRightCorner", 5, 4, 14, -3},
    {"OverTheBottomLeftCorner", 5, 4, -4, 11},
    {"OverTheBottomRightCorner", 5, 4, 15, 11},
    {"JustOutsideOnTheLeft", 5, 4, -5, 3},
    {"JustOutsideBelow", 5, 4, 3, 12},
    {"FarOutside", 5, 4, INT_MIN / 2, INT_MAX / 2},
    {"WholeRows", 16, 3, 0, 4},
    {"CoveringItAll", 20, 15, -2, -1},
};

void PrintTo(const TCopyCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Pixels of the standard colours in a pattern that shows any shift, some left as WHITENESS made
// them (its fourth byte set), the others drawn by SetPixel.
TColor PatternAt(int X, int Y, int Seed) {
    return StandardColors[(X * 3 + Y * 5 + Seed) % 16];
}

void Pattern(TBitmap& Bitmap, int Seed) {
    for (int y = 0; y < Bitmap.Height(); ++y)
        for (int x = 0; x < Bitmap.Width(); ++x)
            if ((x + y) % 3) Bitmap.Canvas().SetPixel(x, y, PatternAt(x, y, Seed));
}

class Copy : public ::testing::TestWithParam<TCopyCase> {};

TEST_P(Copy, IsWhatBitBltGives) {
    const TCopyCase& copy = GetParam();
    TBitmap image(copy.Width, copy.Height), drawn(16, 12), blitted(16, 12);
    Pattern(image, 0);
    Pattern(drawn, 7);
    Pattern(blitted, 7);

    drawn.Canvas().Draw(copy.X, copy.Y, image);
    BitBlt(blitted.Canvas().Device()->Dc, copy.X, copy.Y, copy.Width, copy.Height,
           image.Canvas().Device()->Dc, 0, 0, SRCCOPY);
    GdiFlush();
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(drawn.Canvas().Device()->Bits[y * 16 + x],
                      blitted.Canvas().Device()->Bits[y * 16 + x])
                << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Canvas, Copy, ::testing::ValuesIn(Copies),
                         [](const auto& info) { return std::string(info.param.Name); });

// Drawing by GDI and copies by memory take turns in a frame: each sees what the other did.
TEST(Canvas, CopiesAndGdiDrawingKeepTheirOrder) {
    TBitmap cell(4, 4), frame(8, 8);
    cell.Canvas().Pen.Color = clBlue;
    cell.Canvas().Brush = {clBlue, bsSolid};
    cell.Canvas().Rectangle(0, 0, 4, 4);
    TCanvas& canvas = frame.Canvas();
    canvas.Draw(0, 0, cell);
    canvas.PatBltWhiteness(2, 0, 6, 8);
    canvas.Draw(3, 3, cell);
    canvas.SetPixel(4, 4, clRed);
    canvas.Draw(6, 6, cell);
    EXPECT_EQ(frame.Pixel(1, 1), clBlue);
    EXPECT_EQ(frame.Pixel(2, 1), clWhite);
    EXPECT_EQ(frame.Pixel(3, 3), clBlue);
    EXPECT_EQ(frame.Pixel(4, 4), clRed);
    EXPECT_EQ(frame.Pixel(6, 6), clBlue);
    EXPECT_EQ(frame.Pixel(5, 7), clWhite);
}

} // namespace
