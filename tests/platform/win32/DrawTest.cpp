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

// Every byte of two images' pixels, the fourth too.
void ExpectSameBytes(const TBitmap& Drawn, const TBitmap& ByGdi) {
    GdiFlush();
    const std::uint32_t* drawn = Drawn.Canvas().Device()->Raster.Settled();
    const std::uint32_t* byGdi = ByGdi.Canvas().Device()->Raster.Settled();
    for (int y = 0; y < Drawn.Height(); ++y)
        for (int x = 0; x < Drawn.Width(); ++x)
            EXPECT_EQ(drawn[y * Drawn.Width() + x], byGdi[y * Drawn.Width() + x]) << x << "," << y;
}

class Copy : public ::testing::TestWithParam<TCopyCase> {};

TEST_P(Copy, IsWhatBitBltGives) {
    const TCopyCase& copy = GetParam();
    TBitmap image(copy.Width, copy.Height), drawn(16, 12), blitted(16, 12);
    Pattern(image, 0);
    Pattern(drawn, 7);
    Pattern(blitted, 7);

    drawn.Canvas().Draw(copy.X, copy.Y, image);
    BitBlt(DcOf(blitted), copy.X, copy.Y, copy.Width, copy.Height, DcOf(image), 0, 0, SRCCOPY);
    ExpectSameBytes(drawn, blitted);
}

INSTANTIATE_TEST_SUITE_P(Canvas, Copy, ::testing::ValuesIn(Copies),
                         [](const auto& info) { return std::string(info.param.Name); });

// The layer's rectangles, white fills and pixels are its own too; GDI's Rectangle, PatBlt and
// SetPixel are their measure, byte for byte.
struct TShapeCase {
    const char* Name;
    int X1, Y1, X2, Y2;
    TBrushStyle Style;
};

const TShapeCase Shapes[] = {
    {"Inside", 3, 2, 9, 7, bsSolid},
    {"ClearBrush", 3, 2, 9, 7, bsClear},
    {"ACell", 0, 0, 12, 12, bsSolid},
    {"TwoWide", 5, 1, 7, 10, bsSolid},
    {"ThreeHigh", 1, 4, 14, 7, bsSolid},
    {"OverTheTopLeftCorner", -3, -2, 4, 5, bsSolid},
    {"OverTheBottomRightCorner", 12, 9, 20, 15, bsSolid},
    {"CoveringItAll", -1, -1, 17, 13, bsClear},
    {"FarOutside", -100, -100, -90, -90, bsSolid},
};

void PrintTo(const TShapeCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class Shape : public ::testing::TestWithParam<TShapeCase> {};

TEST_P(Shape, IsWhatGdiDraws) {
    const TShapeCase& shape = GetParam();
    TBitmap drawn(16, 12), byGdi(16, 12);
    Pattern(drawn, 3);
    Pattern(byGdi, 3);
    TCanvas& canvas = drawn.Canvas();
    canvas.Pen.Color = clNavy;
    canvas.Brush = {clLime, shape.Style};
    canvas.Rectangle(shape.X1, shape.Y1, shape.X2, shape.Y2);
    canvas.PatBltWhiteness(shape.X1 + 2, shape.Y1 + 1, shape.X2 - shape.X1, 3);
    canvas.SetPixel(shape.X1 + 1, shape.Y2 - 2, clMaroon);

    HDC dc = DcOf(byGdi);
    HPEN pen = CreatePen(PS_SOLID, 1, ColorRefOf(clNavy));
    HBRUSH brush = CreateSolidBrush(ColorRefOf(clLime));
    HGDIOBJ formerPen = SelectObject(dc, pen);
    HGDIOBJ formerBrush =
        SelectObject(dc, shape.Style == bsSolid ? brush : GetStockObject(NULL_BRUSH));
    ::Rectangle(dc, shape.X1, shape.Y1, shape.X2, shape.Y2);
    PatBlt(dc, shape.X1 + 2, shape.Y1 + 1, shape.X2 - shape.X1, 3, WHITENESS);
    ::SetPixel(dc, shape.X1 + 1, shape.Y2 - 2, ColorRefOf(clMaroon));
    SelectObject(dc, formerPen);
    SelectObject(dc, formerBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    ExpectSameBytes(drawn, byGdi);
}

INSTANTIATE_TEST_SUITE_P(Canvas, Shape, ::testing::ValuesIn(Shapes),
                         [](const auto& info) { return std::string(info.param.Name); });

// Texts are GDI's own, drawn once and kept: a text written again is what TextOut writes there.
TEST(Canvas, TextIsWhatTextOutDraws) {
    for (TBrushStyle style : {bsClear, bsSolid}) {
        TBitmap drawn(200, 40), byGdi(200, 40);
        Pattern(drawn, 5);
        Pattern(byGdi, 5);
        const TFont font{"Tahoma", 12, clRed, fsBold};
        TCanvas& canvas = drawn.Canvas();
        canvas.Font = font;
        canvas.Brush = {clYellow, style};
        canvas.TextOut(30, 20, "Lines: 12");
        canvas.TextOut(-4, 3, "Lines: 12");

        HDC dc = DcOf(byGdi);
        HGDIOBJ former = SelectObject(dc, FontOf(font));
        SetTextColor(dc, ColorRefOf(clRed));
        SetBkColor(dc, ColorRefOf(clYellow));
        SetBkMode(dc, style == bsSolid ? OPAQUE : TRANSPARENT);
        TextOutW(dc, 30, 20, L"Lines: 12", 9);
        TextOutW(dc, -4, 3, L"Lines: 12", 9);
        SelectObject(dc, former);
        ExpectSameBytes(drawn, byGdi);
    }
}

// Fills, pixels and copies take turns in a frame: each sees what the others did.
TEST(Canvas, CopiesFillsAndPixelsKeepTheirOrder) {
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
