#include "Graphics.h"
#include "Pixels.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

namespace {

TColor At(const TBitmap& Bitmap, int X, int Y) {
    return Bitmap.Pixel(X, Y);
}

TEST(Canvas, RectangleExcludesItsRightAndBottomEdges) {
    TBitmap bitmap(8, 8);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Brush = {clRed, bsSolid};
    canvas.Rectangle(1, 1, 5, 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x >= 1 && x < 5 && y >= 1 && y < 4;
            const bool edge = x == 1 || x == 4 || y == 1 || y == 3;
            EXPECT_EQ(At(bitmap, x, y), !inside ? clWhite
                                        : edge  ? clBlack
                                                : clRed)
                << x << "," << y;
        }
}

TEST(Canvas, ClearBrushDrawsTheOutlineAlone) {
    TBitmap bitmap(6, 6);
    bitmap.Canvas().Brush.Style = bsClear;
    bitmap.Canvas().Rectangle(0, 0, 6, 6);
    EXPECT_EQ(At(bitmap, 0, 0), clBlack);
    EXPECT_EQ(At(bitmap, 5, 5), clBlack);
    EXPECT_EQ(At(bitmap, 2, 3), clWhite);
}

TEST(Canvas, DrawIsClippedAtEveryEdge) {
    TBitmap tile(4, 4);
    tile.Canvas().Brush = {clBlue, bsSolid};
    tile.Canvas().Pen.Color = clBlue;
    tile.Canvas().Rectangle(0, 0, 4, 4);
    TBitmap target(6, 6);
    for (int x : {-3, 5, -100, 1000})
        for (int y : {-3, 5, INT32_MIN / 2, INT32_MAX / 2}) target.Canvas().Draw(x, y, tile);
    EXPECT_EQ(At(target, 0, 0), clBlue);
    EXPECT_EQ(At(target, 5, 5), clBlue);
    EXPECT_EQ(At(target, 1, 1), clWhite);
    EXPECT_EQ(At(target, 2, 5), clWhite);
}

// Texts drawn again come from what the canvas kept of their first drawing: every change of look,
// place or words must show as a fresh drawing would.
struct TWriting {
    TFont Font;
    TBrush Brush;
    int X, Y;
    std::string Text;
};

struct TRewriteCase {
    const char* Name;
    TWriting Before, After;
};

void PrintTo(const TRewriteCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const TFont Panel{"Tahoma", 12, clBlack, fsBold};
const TBrush Clear{clWhite, bsClear};

const TRewriteCase Rewrites[] = {
    {"Colour",
     {Panel, Clear, 5, 5, "Score: 12"},
     {{"Tahoma", 12, clRed, fsBold}, Clear, 5, 5, "Score: 12"}},
    {"Face",
     {Panel, Clear, 5, 5, "Score: 12"},
     {{"Arial", 12, clBlack, fsBold}, Clear, 5, 5, "Score: 12"}},
    {"Size",
     {Panel, Clear, 5, 5, "Score: 12"},
     {{"Tahoma", 10, clBlack, fsBold}, Clear, 5, 5, "Score: 12"}},
    // Wine's Tahoma has one weight: its bold is drawn as its normal.
    {"Weight",
     {{"Arial", 12, clBlack, fsBold}, Clear, 5, 5, "Score: 12"},
     {{"Arial", 12, clBlack, fsNormal}, Clear, 5, 5, "Score: 12"}},
    {"ClearBrushToSolid",
     {Panel, Clear, 5, 5, "Score: 12"},
     {Panel, {clWhite, bsSolid}, 5, 5, "Score: 12"}},
    {"SolidBrushToClear",
     {Panel, {clYellow, bsSolid}, 5, 5, "Score: 12"},
     {Panel, Clear, 5, 5, "Score: 12"}},
    {"BoxColour",
     {Panel, {clYellow, bsSolid}, 5, 5, "Score: 12"},
     {Panel, {clWhite, bsSolid}, 5, 5, "Score: 12"}},
    {"Place", {Panel, Clear, 5, 5, "Score: 12"}, {Panel, Clear, 9, 7, "Score: 12"}},
    {"PlacePartlyAboveAndLeft",
     {Panel, Clear, 5, 5, "Score: 12"},
     {Panel, Clear, -9, -6, "Score: 12"}},
    {"PlacePartlyBelowAndRight",
     {Panel, {clYellow, bsSolid}, 5, 5, "Score: 12"},
     {Panel, {clYellow, bsSolid}, 100, 38, "Score: 12"}},
    {"CounterGrows", {Panel, Clear, 5, 5, "Score: 99"}, {Panel, Clear, 5, 5, "Score: 100"}},
    {"CounterShrinks",
     {Panel, {clWhite, bsSolid}, 5, 5, "Lines: 100"},
     {Panel, {clWhite, bsSolid}, 5, 5, "Lines: 99"}},
};

// Stripes of four colours, painted again before each text as the frame paints its panel, so
// that a box or a glyph copied where the text leaves the ground shows.
void Write(TBitmap& Bitmap, const TWriting& Writing) {
    TCanvas& canvas = Bitmap.Canvas();
    const TColor stripes[] = {clWhite, clSilver, clYellow, clAqua};
    for (int x = 0; x < Bitmap.Width(); x += 3) {
        canvas.Pen.Color = stripes[x / 3 % 4];
        canvas.Brush = {stripes[x / 3 % 4], bsSolid};
        canvas.Rectangle(x, 0, x + 3, Bitmap.Height());
    }
    canvas.Font = Writing.Font;
    canvas.Brush = Writing.Brush;
    canvas.TextOut(Writing.X, Writing.Y, Writing.Text);
}

// The writing alone, on a canvas that has drawn nothing else.
std::unique_ptr<TBitmap> Fresh(const TWriting& Writing) {
    auto bitmap = std::make_unique<TBitmap>(160, 48);
    Write(*bitmap, Writing);
    return bitmap;
}

class Rewrite : public ::testing::TestWithParam<TRewriteCase> {};

TEST_P(Rewrite, ShowsAsAFreshDrawing) {
    const TRewriteCase& rewrite = GetParam();
    const auto before = Fresh(rewrite.Before), after = Fresh(rewrite.After);
    // The browser's build carries each face in the one weight the game draws it in.
    if (SamePixels(*before, *after)) GTEST_SKIP() << "the change shows nothing on this system";

    TBitmap bitmap(160, 48);
    Write(bitmap, rewrite.Before);
    Write(bitmap, rewrite.Before);
    EXPECT_TRUE(SamePixels(bitmap, *before)) << "drawn again as it was";
    Write(bitmap, rewrite.After);
    EXPECT_TRUE(SamePixels(bitmap, *after)) << "changed";
    Write(bitmap, rewrite.After);
    EXPECT_TRUE(SamePixels(bitmap, *after)) << "changed, then drawn again";
    Write(bitmap, rewrite.Before);
    EXPECT_TRUE(SamePixels(bitmap, *before)) << "changed back";
}

INSTANTIATE_TEST_SUITE_P(Canvas, Rewrite, ::testing::ValuesIn(Rewrites),
                         [](const auto& info) { return std::string(info.param.Name); });

// The panel's counters as a game runs them up, each value drawn twice where the last stood.
TEST(Canvas, CounterShowsEachNewValueAlone) {
    TBitmap bitmap(160, 48);
    for (int score : {0, 9, 10, 40, 99, 100, 110, 999, 1000, 1001, 12345, 123456, 1111111, 9}) {
        const TWriting writing{Panel, Clear, 5, 5, "Score: " + std::to_string(score)};
        const auto fresh = Fresh(writing);
        for (int again = 0; again < 2; ++again) {
            Write(bitmap, writing);
            EXPECT_TRUE(SamePixels(bitmap, *fresh)) << writing.Text;
        }
    }
}

} // namespace
