/*
 * Checks composed frames pixel by pixel. A test shapes the engine's state, has the frame redrawn
 * and reads the buffer: cells are compared with a model of their square, texts by the bounds of
 * their ink in one colour. The recording surface is read only where the copying itself is tested.
 * Because changes to the field or the counts draw nothing by themselves, a redraw has to stand
 * between shaping and reading.
 */
#include "EngineFixture.h"
#include "Input.h"
#include "Pixels.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>
#include <utility>

namespace {

// Indexed by cell code; entry 0 also serves codes above 7.
constexpr TColor ColorOfCode[8] = {clBlack, clFuchsia, clAqua, clBlue,
                                   clOlive, clYellow,  clLime, clRed};

// A cell square is two rectangles: the outline and an inner frame two pixels inside it.
TColor ExpectedCellPixel(std::uint8_t Code, int Dx, int Dy) {
    // A square covers 26 pixels at a pitch of 25, so offset 25 of one cell is offset 0 of the next
    // and neighbours share their outline.
    const bool outline = Dx == 0 || Dx == 25 || Dy == 0 || Dy == 25;
    const bool inner =
        Dx >= 2 && Dx <= 23 && Dy >= 2 && Dy <= 23 && (Dx == 2 || Dx == 23 || Dy == 2 || Dy == 23);
    return outline || inner ? clBlack : ColorOfCode[Code <= 7 ? Code : 0];
}

class RenderTest : public RunningGameTest {
protected:
    TColor At(int X, int Y) const { return Game.Buffer().Pixel(X, Y); }

    void ExpectCell(std::uint8_t Code, int Col, int Row) {
        for (int dy = 0; dy < 26; ++dy)
            for (int dx = 0; dx < 26; ++dx) {
                const int x = Col * 25 + dx, y = Row * 25 + dy;
                if (x < 0 || y < 0 || x >= 376 || y >= 501) continue;
                ASSERT_EQ(At(x, y), ExpectedCellPixel(Code, dx, dy))
                    << "cell " << Col << "," << Row << " at " << x << "," << y;
            }
    }

    // Every pixel of Color in the Width x Height area with its top-left at X, Y.
    TInk Ink(TColor Color, int X, int Y, int Width, int Height) const {
        return InkOf(Game.Buffer(), Color, X, Y, Width, Height);
    }

    void TearDown() override {
        // Only a failed test leaves a picture, taken from the buffer as the test left it.
        if (!HasFailure()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::create_directories(KLADUS_FRAME_DUMP_DIR);
        std::string name = std::string(info->test_suite_name()) + "." + info->name() + ".ppm";
        // Names of parameterised tests contain slashes, which would act as directory separators in
        // the path.
        std::replace(name.begin(), name.end(), '/', '_');
        const std::string path = KLADUS_FRAME_DUMP_DIR "/" + name;
        SavePicture(Game.Buffer(), path);
        std::printf("frame written to %s\n", path.c_str());
    }
};

// The silver pixels of a backdrop, all others white.
int SilverOf(const TBitmap& Backdrop) {
    int silver = 0;
    for (int y = 0; y < Backdrop.Height(); ++y)
        for (int x = 0; x < Backdrop.Width(); ++x) {
            const TColor pixel = Backdrop.Pixel(x, y);
            EXPECT_TRUE(pixel == clSilver || pixel == clWhite) << x << "," << y;
            silver += pixel == clSilver;
        }
    return silver;
}

TEST(Backdrop, AFixedSeedGivesItsOwnSilverPixels) {
    SetRandSeed(20261218);
    TBitmap backdrop(251, 501);
    TKladus::Speckle(backdrop);
    // The exact count depends on the random draws, so a change in how many numbers Speckle draws
    // or in their order is likely to show here.
    EXPECT_EQ(SilverOf(backdrop), 27803);
    for (const auto& [x, y, color] : {std::tuple{0, 0, clWhite},
                                      {1, 0, clSilver},
                                      {2, 0, clWhite},
                                      {3, 0, clSilver},
                                      {5, 0, clSilver},
                                      {6, 0, clSilver},
                                      {125, 250, clWhite},
                                      {250, 500, clWhite}})
        EXPECT_EQ(backdrop.Pixel(x, y), color) << x << "," << y;
}

// 125751 pixels and a quarter as many draws: about 1 - e^(-1/4) of them, 22 %, are silver.
TEST(Backdrop, TheGamesFieldIsSpeckledAFifthSilverAnew) {
    TKladus game(nullptr);
    const TBitmap& backdrop = game.Background();
    ASSERT_EQ(backdrop.Width(), 251);
    ASSERT_EQ(backdrop.Height(), 501);
    const int silver = SilverOf(backdrop);
    // No seed is set in this test, so the count is held to a range around 125751 * 0.221, about
    // 27800.
    EXPECT_GT(silver, 27000);
    EXPECT_LT(silver, 28600);
}

TEST_F(RenderTest, FieldCellInTheLastColumnOutlinesAtTheFieldsEdge) {
    Game.FieldCell(9, 10) = 2;
    Game.Redraw();
    ExpectCell(2, 9, 10);
    // Column 9 starts at x 225 and ends at 225 + 25 = 250, the field's last pixel column; x 251
    // already belongs to the side panel.
    EXPECT_EQ(At(225, 262), clBlack);
    EXPECT_EQ(At(250, 262), clBlack);
    for (int y = 230; y < 501; ++y) EXPECT_EQ(At(251, y), clWhite) << y;
}

TEST_F(RenderTest, EveryCodeHasItsColourAndCodesAboveSevenAreBlack) {
    for (int code = 1; code <= 9; ++code)
        Game.FieldCell(code - 1, 15) = static_cast<std::uint8_t>(code);
    Game.Redraw();
    for (int code = 1; code <= 9; ++code) ExpectCell(static_cast<std::uint8_t>(code), code - 1, 15);
}

TEST_F(RenderTest, PreviewOfTheStraightFigureReachesTheFramesLastColumn) {
    Game.NextFigure = 2;
    Game.Redraw();
    // The preview matrix begins at column 10, so the straight figure's cells 1 to 4 stand in
    // columns 11 to 14, the last ending at x 14 * 25 + 25 = 375.
    for (int col = 11; col <= 14; ++col) ExpectCell(2, col, 2);
    EXPECT_EQ(At(375, 60), clBlack);
    EXPECT_EQ(At(374, 60), clAqua);
}

TEST_F(RenderTest, CellAboveTheFrameShowsOnlyItsBottomOutline) {
    Game.Render();
    TBitmap before(376, 501);
    before.Canvas().Draw(0, 0, Game.Buffer());
    Game.DrawCell(2, 4, -1);
    // A cell in row -1 covers y -25 to 0, so just its bottom line is inside the frame.
    for (int x = 100; x < 126; ++x) EXPECT_EQ(At(x, 0), clBlack) << x;
    for (int x = 0; x < 376; ++x)
        for (int y = 1; y < 501; ++y) ASSERT_EQ(At(x, y), before.Pixel(x, y));
}

TEST_F(RenderTest, FallingFigureAndFieldAreDrawnOverTheBackdrop) {
    Enter(1);
    Game.FieldCell(0, 19) = 7;
    Game.Redraw();
    ExpectCell(1, 5, 1); // the tee's top, matrix (2, 2) at row -1
    ExpectCell(1, 4, 2);
    ExpectCell(7, 0, 19);
    // This pixel lies in column 8, row 12, which neither the figure nor the stack covers.
    EXPECT_EQ(At(200, 300), Game.Background().Pixel(200, 300));
}

TEST_F(RenderTest, GameOverFrameShowsStackFigureTextsAndNoPreview) {
    EndGame();
    ExpectCell(6, 0, 0);
    ExpectCell(5, 4, 0); // the square that found no room, over the stack
    ExpectCell(5, 5, 1);

    // The search area is larger than the text's place, so ink that strays above or below it is
    // found as well.
    const TInk gameOver = Ink(clRed, 0, 210, 251, 70);
    EXPECT_GE(gameOver.Left, 5);
    EXPECT_GE(gameOver.Top, 220);
    EXPECT_LE(gameOver.Bottom, 220 + 48);
    EXPECT_GE(gameOver.Height(), 25); // capitals of a 40-pixel face
    EXPECT_EQ(At(5, 220), clYellow);  // its opaque box starts at the text's cell

    const TInk hint = Ink(clBlack, 0, 470, 251, 31);
    EXPECT_GE(hint.Left, 7);
    EXPECT_GE(hint.Top, 481);
    EXPECT_GE(hint.Width(), 150);
    EXPECT_EQ(At(7, 481), clWhite);

    // Preview cells have black outlines, so the absence of black in this area means that no
    // preview was drawn.
    EXPECT_FALSE(Ink(clBlack, 251, 20, 125, 150).Found()) << "no preview at game over";
    EXPECT_TRUE(Ink(clBlack, 256, 1, 120, 19).Found()) << "Next: is still written";
}

struct TTextLine {
    const char* Name;
    int Y;
};

class PanelText : public RenderTest, public ::testing::WithParamInterface<TTextLine> {};

TEST_P(PanelText, InkLiesInItsCellAtTheStatedPlace) {
    Game.Score = 1234560;
    Game.Lines = 98765;
    Game.Redraw();
    const int y = GetParam().Y;
    // The area starts 4 pixels above the text, or at 0 for Next, to catch ink that is too high;
    // for Score, 24 rows from 171 end at 194, before the next text at 200.
    const TInk ink = Ink(clBlack, 251, std::max(0, y - 4), 125, 24);
    ASSERT_TRUE(ink.Found());
    EXPECT_GE(ink.Left, 256);
    EXPECT_LE(ink.Left, 259);
    EXPECT_GE(ink.Top, y);
    EXPECT_LE(ink.Top, y + 6);
    EXPECT_GE(ink.Height(), 10); // capitals of a 16-pixel face
    EXPECT_LE(ink.Bottom, y + 19);
}

INSTANTIATE_TEST_SUITE_P(Render, PanelText,
                         ::testing::Values(TTextLine{"Next", 1}, TTextLine{"Score", 175},
                                           TTextLine{"Lines", 200}, TTextLine{"Level", 225}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each text keeps to the room the layout gives it: "GAME OVER"'s box within the field, the hint
// left of the settings button (x 264 on), the side panel's texts within the frame.
TEST_F(RenderTest, GameOverTextsStayInTheirRoom) {
    EndGame();
    // Searched across the full frame width, so a box running past the field's right edge at 250 is
    // still measured.
    const TInk box = Ink(clYellow, 0, 200, 376, 100);
    EXPECT_EQ(box.Left, 5);
    EXPECT_LE(box.Right, 250);
    const TInk hint = Ink(clBlack, 0, 478, 376, 23);
    EXPECT_LT(hint.Right, 264);
    EXPECT_GE(hint.Width(), 200) << "the whole line, not a fallback's fragment";
}

TEST_F(RenderTest, PanelTextsOfTheLargestCountsEndInsideTheFrame) {
    Game.Score = 999999;
    Game.Lines = 9999;
    Game.SetLevel(12);
    Game.Redraw();
    for (int y : {1, 175, 200, 225}) {
        const TInk ink = Ink(clBlack, 251, y, 125, 20);
        ASSERT_TRUE(ink.Found()) << y;
        EXPECT_LT(ink.Right, 375) << "the text at " << y << " reaches the frame's edge";
    }
}

TEST_F(RenderTest, NumbersAreWrittenInFull) {
    Game.Score = 0;
    Game.Redraw();
    const int narrow = Ink(clBlack, 251, 171, 125, 24).Width();
    Game.Score = 1234560;
    Game.Redraw();
    // The longer number has six more digits, so a text cut short would miss the gain of over 40
    // pixels.
    EXPECT_GT(Ink(clBlack, 251, 171, 125, 24).Width(), narrow + 40);
}

TEST_F(RenderTest, EveryPixelIsAStandardColour) {
    const std::set<TColor> standard(std::begin(StandardColors), std::end(StandardColors));
    // Smoothed text would bring in blended shades, which this membership test refuses.
    auto check = [&](const char* frame) {
        for (int y = 0; y < 501; ++y)
            for (int x = 0; x < 376; ++x)
                ASSERT_TRUE(standard.count(At(x, y))) << frame << " at " << x << "," << y;
    };
    for (int i = 0; i < 200; ++i) Game.Field[i] = static_cast<std::uint8_t>(1 + i % 7);
    Game.Score = 98760;
    Game.Redraw();
    check("busy frame");
    std::fill(std::begin(Game.Field), std::end(Game.Field), 0);
    EndGame();
    check("game-over frame");
}

TEST(FrameWithoutCanvas, IsComposedButCopiedNowhere) {
    TKladus game(nullptr);
    game.NewGame();
    TBitmap first(376, 501);
    first.Canvas().Draw(0, 0, game.Buffer());
    game.ProcessKey(VirtualKey::Left);
    // The move left alters the picture, so a buffer equal to the first frame would mean that
    // composing was skipped without a canvas.
    EXPECT_FALSE(SamePixels(game.Buffer(), first));
}

TEST_F(RenderTest, PaintCopiesTheLastFrameWithoutComposing) {
    Game.Redraw();
    const int before = Screen.Frames;
    Game.FieldCell(0, 19) = 1; // changed state is not shown until the next redraw
    Game.Paint();
    EXPECT_EQ(FramesSince(before), 1);
    // The centre of cell (0, 19) is x 12, y 19 * 25 + 12 = 487 and still shows the backdrop.
    EXPECT_EQ(Screen.Last.Pixel(12, 19 * 25 + 12), Game.Background().Pixel(12, 487));
    EXPECT_TRUE(SamePixels(Screen.Last, Game.Buffer()));
}

} // namespace
