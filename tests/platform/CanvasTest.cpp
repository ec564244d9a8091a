/*
 * Checks what a bitmap's canvas leaves in its pixels against answers reached another way. The
 * first tests compare outlines and clipping with coordinates worked out by hand. The next ones
 * repeat each drawing in TModel, a plain array painted one pixel at a time, and then compare the
 * two. A model has to receive its drawings in the same order as its canvas, because the later one
 * wins where two overlap. The text tests need no model: they write over one bitmap repeatedly and
 * compare it with a bitmap on which Write has run just once.
 */
#include "Graphics.h"
#include "Pixels.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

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
            // The right and bottom bounds are exclusive: 1, 1, 5, 4 covers columns 1 to 4 and rows
            // 1 to 3, so the black outline runs along column 4 and row 3, while column 5 and row 4
            // stay white.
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
    // No pen is chosen here, so the black expected below is the one a new canvas starts with.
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
    // The tile is 4 pixels wide: at -3 only its last column reaches column 0, and at 5 only its
    // first reaches column 5. The four near positions therefore mark just the corners of the
    // target, and the others miss it. The extremes are halved so that adding a tile's size to them
    // still fits in 32 bits.
    for (int x : {-3, 5, -100, 1000})
        for (int y : {-3, 5, INT32_MIN / 2, INT32_MAX / 2}) target.Canvas().Draw(x, y, tile);
    EXPECT_EQ(At(target, 0, 0), clBlue);
    EXPECT_EQ(At(target, 5, 5), clBlue);
    EXPECT_EQ(At(target, 1, 1), clWhite);
    EXPECT_EQ(At(target, 2, 5), clWhite);
}

// Copies, fills and rectangles over each other, as a frame lays cells over a backdrop and fills
// beside them: each pixel is the last drawing's that covers it, whatever a system batches.
class TModel {
public:
    // Starts white, as the tests expect of a new bitmap.
    TModel(int Width, int Height) : Width(Width), Height(Height), Pixels(Width * Height, clWhite) {}
    explicit TModel(const TBitmap& Image) : TModel(Image.Width(), Image.Height()) {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) Pixels[y * Width + x] = Image.Pixel(x, y);
    }
    // Clips each coordinate separately before forming the index. Without that, X = -1, Y = 1 in a
    // model 120 wide would give index 119 and colour the last pixel of the row above.
    void Put(int X, int Y, TColor Color) {
        if (X >= 0 && Y >= 0 && X < Width && Y < Height) Pixels[Y * Width + X] = Color;
    }
    void Draw(int X, int Y, const TModel& Image) {
        for (int y = 0; y < Image.Height; ++y)
            for (int x = 0; x < Image.Width; ++x)
                Put(X + x, Y + y, Image.Pixels[y * Image.Width + x]);
    }
    // Follows the canvas's rule that X2 and Y2 lie outside. An empty or reversed range paints
    // nothing, and a rectangle one or two pixels wide is all edge, so its brush never shows. With
    // a clear brush the inner pixels keep what was there.
    void Rectangle(int X1, int Y1, int X2, int Y2, TColor Pen, const TBrush& Brush) {
        for (int y = Y1; y < Y2; ++y)
            for (int x = X1; x < X2; ++x) {
                const bool edge = x == X1 || y == Y1 || x == X2 - 1 || y == Y2 - 1;
                if (edge || Brush.Style == bsSolid) Put(x, y, edge ? Pen : Brush.Color);
            }
    }
    // Compares colours in row order and not the sizes, so the image should have the model's own
    // width and height.
    bool Shows(const TBitmap& Image) const { return TModel(Image).Pixels == Pixels; }

    int Width, Height;
    std::vector<TColor> Pixels;
};

// A cell as the game makes it (rows that repeat), a speckled strip (no row like another) and a
// single row.
struct TSource {
    // Held by pointer, so the bitmap itself stays where it is when the vector moves its elements.
    std::unique_ptr<TBitmap> Image;
    TModel Model;
};

std::vector<TSource> Sources() {
    std::vector<TSource> sources;
    auto cell = std::make_unique<TBitmap>(26, 26);
    cell->Canvas().Pen.Color = clBlack;
    cell->Canvas().Brush = {clLime, bsSolid};
    cell->Canvas().Rectangle(0, 0, 26, 26);
    // Inside the first outline this leaves a lime ring one pixel wide, then a second black outline
    // at 2 and 23.
    cell->Canvas().Rectangle(2, 2, 24, 24);
    auto strip = std::make_unique<TBitmap>(40, 30);
    // The column repeats after 40 steps and the row after 30, so the pair repeats after 120: the
    // 400 dots fall on 120 pixels and the last one stays. Pixel 0, 0 is set at steps 0, 120, 240
    // and 360 and ends with colour 360 % 16 = 8.
    for (int i = 0; i < 400; ++i)
        strip->Canvas().SetPixel(i * 7 % 40, i * 13 % 30, StandardColors[i % 16]);
    auto row = std::make_unique<TBitmap>(60, 1);
    row->Canvas().PatBltWhiteness(0, 0, 30, 1);
    row->Canvas().SetPixel(30, 0, clRed);
    for (auto* image : {&cell, &strip, &row}) {
        // The model must be read before the next line moves the bitmap out and leaves the pointer
        // null.
        TModel model(**image);
        sources.push_back({std::move(*image), std::move(model)});
    }
    return sources;
}

TEST(Canvas, OverlappingDrawingsShowTheLastOneAtEachPixel) {
    std::vector<TSource> sources = Sources();
    TBitmap frame(120, 90);
    TModel model(frame);
    TCanvas& canvas = frame.Canvas();
    // A fixed start gives the same drawings on each run, so a step number in a failure can be
    // reproduced.
    std::uint32_t roll = 12345;
    const auto next = [&roll](int Range) {
        // Unsigned arithmetic wraps at 32 bits by definition. The lowest bits of such a sequence
        // repeat soonest, so the result drops eight of them. The first roll is 87628868, which
        // shifted gives 342300; 342300 % 150 is 0, so the first x is -15.
        roll = roll * 1664525u + 1013904223u;
        return static_cast<int>((roll >> 8) % static_cast<std::uint32_t>(Range));
    };
    for (int step = 0; step < 2000; ++step) {
        // Gives x from -15 to 134 and y from -15 to 104, so drawings cross or miss the edges of
        // the 120 x 90 frame on every side.
        const int x = next(150) - 15, y = next(120) - 15;
        switch (next(10)) {
        case 0: {
            const int w = next(60), h = next(40);
            canvas.PatBltWhiteness(x, y, w, h);
            // Whiteness has no outline of its own, so pen and brush are both white here. A width
            // or height of 0 must change nothing.
            model.Rectangle(x, y, x + w, y + h, clWhite, {clWhite, bsSolid});
            break;
        }
        case 1: {
            const int w = next(30), h = next(30);
            canvas.Pen.Color = StandardColors[next(16)];
            // Braces evaluate their items from left to right, so the colour takes its number
            // before the style does, whatever the compiler.
            canvas.Brush = {StandardColors[next(16)], next(2) ? bsSolid : bsClear};
            canvas.Rectangle(x, y, x + w, y + h);
            model.Rectangle(x, y, x + w, y + h, canvas.Pen.Color, canvas.Brush);
            break;
        }
        case 2: {
            // A look between drawings finds every drawing before it done.
            const int px = next(120), py = next(90);
            ASSERT_EQ(frame.Pixel(px, py), model.Pixels[py * 120 + px]) << "at step " << step;
            break;
        }
        // Rolls 3 to 9 land here: seven steps in ten are copies.
        default: {
            const TSource& source = sources[next(static_cast<int>(sources.size()))];
            canvas.Draw(x, y, *source.Image);
            model.Draw(x, y, source.Model);
            break;
        }
        }
        // Reading the whole frame is slow, so it is done once in 250 steps. The last time is step
        // 1999, which covers the final picture.
        if (step % 250 == 249) {
            ASSERT_TRUE(model.Shows(frame)) << "after step " << step;
        }
    }
}

// A copy shows its source as it was when drawn: changed, destroyed or copied on afterwards.
TEST(Canvas, CopyShowsItsSourceAsItWasWhenDrawn) {
    std::vector<TSource> sources = Sources();
    TBitmap& cell = *sources[0].Image;
    TBitmap frame(80, 40), copy(80, 40);
    TModel model(frame);
    frame.Canvas().Draw(0, 0, cell);
    // Uses the model made before the cell is repainted below; the second copy needs a new model of
    // the changed cell.
    model.Draw(0, 0, sources[0].Model);
    cell.Canvas().Brush = {clRed, bsSolid};
    cell.Canvas().Rectangle(4, 4, 20, 20);
    frame.Canvas().Draw(30, 5, cell);
    model.Draw(30, 5, TModel(cell));
    {
        // Lives only to the end of this block, so the frame must still show it after its
        // destruction.
        TBitmap passing(10, 10);
        passing.Canvas().Brush = {clBlue, bsSolid};
        passing.Canvas().Rectangle(0, 0, 10, 10);
        frame.Canvas().Draw(60, 20, passing);
        model.Draw(60, 20, TModel(passing));
    }
    copy.Canvas().Draw(0, 0, frame);
    frame.Canvas().Draw(-5, -5, cell);
    // Must come before the model gets the last drawing: the copy was taken without it.
    EXPECT_TRUE(model.Shows(copy)) << "the frame as it was when copied";
    model.Draw(-5, -5, TModel(cell));
    EXPECT_TRUE(model.Shows(frame));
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

// GoogleTest finds this by its name and argument type and shows the case's name in place of its
// raw bytes.
void PrintTo(const TRewriteCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const TFont Panel{"Tahoma", 12, clBlack, fsBold};
const TBrush Clear{clWhite, bsClear};

// Each name becomes part of a test's name, so it must be unique and hold only letters, digits and
// underscores.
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
        // Pen and brush share the colour, so no outline shows between stripes. In a bitmap 160
        // wide the last stripe starts at 159 and is clipped.
        canvas.Pen.Color = stripes[x / 3 % 4];
        canvas.Brush = {stripes[x / 3 % 4], bsSolid};
        canvas.Rectangle(x, 0, x + 3, Bitmap.Height());
    }
    // Set after the stripes, which leave their own brush on the canvas.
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
    // The second writing repeats the first exactly, so it may come from what the canvas kept.
    Write(bitmap, rewrite.Before);
    EXPECT_TRUE(SamePixels(bitmap, *before)) << "drawn again as it was";
    Write(bitmap, rewrite.After);
    EXPECT_TRUE(SamePixels(bitmap, *after)) << "changed";
    Write(bitmap, rewrite.After);
    EXPECT_TRUE(SamePixels(bitmap, *after)) << "changed, then drawn again";
    // Going back must not bring up anything kept from the changed writing.
    Write(bitmap, rewrite.Before);
    EXPECT_TRUE(SamePixels(bitmap, *before)) << "changed back";
}

INSTANTIATE_TEST_SUITE_P(Canvas, Rewrite, ::testing::ValuesIn(Rewrites),
                         [](const auto& info) { return std::string(info.param.Name); });

// The panel's counters as a game runs them up, each value drawn twice where the last stood.
TEST(Canvas, CounterShowsEachNewValueAlone) {
    TBitmap bitmap(160, 48);
    // The values cross from one digit count to the next, and the final 9 follows the longest text,
    // so any digits left behind would show.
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
