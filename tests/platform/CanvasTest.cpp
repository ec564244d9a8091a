#include "Graphics.h"

#include <cstdint>
#include <gtest/gtest.h>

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

} // namespace
