#include "EngineFixture.h"

#include <QDir>
#include <QRect>
#include <algorithm>
#include <set>
#include <utility>

namespace {

constexpr TColor ColorOfCode[8] = {clBlack, clFuchsia, clAqua, clBlue,
                                   clOlive, clYellow,  clLime, clRed};

// A cell square is two rectangles: the outline and an inner frame two pixels inside it.
TColor ExpectedCellPixel(std::uint8_t Code, int Dx, int Dy) {
    const bool outline = Dx == 0 || Dx == 25 || Dy == 0 || Dy == 25;
    const bool inner =
        Dx >= 2 && Dx <= 23 && Dy >= 2 && Dy <= 23 && (Dx == 2 || Dx == 23 || Dy == 2 || Dy == 23);
    return outline || inner ? clBlack : ColorOfCode[Code <= 7 ? Code : 0];
}

class RenderTest : public RunningGameTest {
protected:
    TColor At(int X, int Y) const { return Game.Buffer().Image().pixel(X, Y) & 0xFFFFFF; }

    void ExpectCell(std::uint8_t Code, int Col, int Row) {
        for (int dy = 0; dy < 26; ++dy)
            for (int dx = 0; dx < 26; ++dx) {
                const int x = Col * 25 + dx, y = Row * 25 + dy;
                if (x < 0 || y < 0 || x >= 376 || y >= 501) continue;
                ASSERT_EQ(At(x, y), ExpectedCellPixel(Code, dx, dy))
                    << "cell " << Col << "," << Row << " at " << x << "," << y;
            }
    }

    // The smallest rectangle holding every pixel of Color inside Area.
    QRect Ink(TColor Color, QRect Area) const {
        QRect ink;
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            for (int x = Area.left(); x <= Area.right(); ++x)
                if (At(x, y) == Color) ink |= QRect(x, y, 1, 1);
        return ink;
    }

    void TearDown() override {
        if (!HasFailure()) return;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        QDir().mkpath(KLADUS_FRAME_DUMP_DIR);
        const QString name =
            QString(KLADUS_FRAME_DUMP_DIR) + "/" +
            QString("%1.%2.png").arg(info->test_suite_name(), info->name()).replace('/', '_');
        Game.Buffer().Image().save(name);
        std::printf("frame written to %s\n", qPrintable(name));
    }
};

TEST(Backdrop, SilverPixelsAreExactlyTheSeededDraws) {
    TKladus game(nullptr);
    SetRandSeed(RandSeed()); // replay the draws the constructor made
    std::set<std::pair<int, int>> silver;
    for (int i = 0; i < 251 * 501 / 4; ++i) {
        const int y = Random(501);
        silver.emplace(Random(251), y);
    }
    const QImage& backdrop = game.Background().Image();
    ASSERT_EQ(backdrop.size(), QSize(251, 501));
    for (int y = 0; y < 501; ++y)
        for (int x = 0; x < 251; ++x)
            ASSERT_EQ(backdrop.pixel(x, y) & 0xFFFFFF, silver.count({x, y}) ? clSilver : clWhite)
                << x << "," << y;
}

TEST_F(RenderTest, FieldCellInTheLastColumnOutlinesAtTheFieldsEdge) {
    Game.FieldCell(9, 10) = 2;
    Game.Redraw();
    ExpectCell(2, 9, 10);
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
    for (int col = 11; col <= 14; ++col) ExpectCell(2, col, 2);
    EXPECT_EQ(At(375, 60), clBlack);
    EXPECT_EQ(At(374, 60), clAqua);
}

TEST_F(RenderTest, CellAboveTheFrameShowsOnlyItsBottomOutline) {
    Game.Render();
    const QImage before = Game.Buffer().Image().copy();
    Game.DrawCell(2, 4, -1);
    for (int x = 100; x < 126; ++x) EXPECT_EQ(At(x, 0), clBlack) << x;
    for (int x = 0; x < 376; ++x)
        for (int y = 1; y < 501; ++y) ASSERT_EQ(At(x, y), before.pixel(x, y) & 0xFFFFFF);
}

TEST_F(RenderTest, FallingFigureAndFieldAreDrawnOverTheBackdrop) {
    Enter(1);
    Game.FieldCell(0, 19) = 7;
    Game.Redraw();
    ExpectCell(1, 5, 1); // the tee's top, matrix (2, 2) at row -1
    ExpectCell(1, 4, 2);
    ExpectCell(7, 0, 19);
    const QImage& backdrop = Game.Background().Image();
    EXPECT_EQ(At(200, 300), backdrop.pixel(200, 300) & 0xFFFFFF);
}

TEST_F(RenderTest, GameOverFrameShowsStackFigureTextsAndNoPreview) {
    EndGame();
    ExpectCell(6, 0, 0);
    ExpectCell(5, 4, 0); // the square that found no room, over the stack
    ExpectCell(5, 5, 1);

    const QRect gameOver = Ink(clRed, QRect(0, 210, 251, 70));
    EXPECT_GE(gameOver.left(), 5);
    EXPECT_GE(gameOver.top(), 220);
    EXPECT_LE(gameOver.bottom(), 220 + 48);
    EXPECT_GE(gameOver.height(), 25); // capitals of a 40-pixel face
    EXPECT_EQ(At(5, 220), clYellow);  // its opaque box starts at the text's cell

    const QRect hint = Ink(clBlack, QRect(0, 470, 251, 31));
    EXPECT_GE(hint.left(), 7);
    EXPECT_GE(hint.top(), 481);
    EXPECT_GE(hint.width(), 150);
    EXPECT_EQ(At(7, 481), clWhite);

    EXPECT_FALSE(Ink(clBlack, QRect(251, 20, 125, 150)).isValid()) << "no preview at game over";
    EXPECT_TRUE(Ink(clBlack, QRect(256, 1, 120, 19)).isValid()) << "Next: is still written";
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
    const QRect ink = Ink(clBlack, QRect(251, std::max(0, y - 4), 125, 24));
    ASSERT_TRUE(ink.isValid());
    EXPECT_GE(ink.left(), 256);
    EXPECT_LE(ink.left(), 259);
    EXPECT_GE(ink.top(), y);
    EXPECT_LE(ink.top(), y + 6);
    EXPECT_GE(ink.height(), 10); // capitals of a 16-pixel face
    EXPECT_LE(ink.bottom(), y + 19);
}

INSTANTIATE_TEST_SUITE_P(Render, PanelText,
                         ::testing::Values(TTextLine{"Next", 1}, TTextLine{"Score", 175},
                                           TTextLine{"Lines", 200}, TTextLine{"Level", 225}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Each text keeps to the room the layout gives it: "GAME OVER"'s box within the field, the hint
// left of the settings button (x 264 on), the side panel's texts within the frame.
TEST_F(RenderTest, GameOverTextsStayInTheirRoom) {
    EndGame();
    const QRect box = Ink(clYellow, QRect(0, 200, 376, 100));
    EXPECT_EQ(box.left(), 5);
    EXPECT_LE(box.right(), 250);
    const QRect hint = Ink(clBlack, QRect(0, 478, 376, 23));
    EXPECT_LT(hint.right(), 264);
    EXPECT_GE(hint.width(), 200) << "the whole line, not a fallback's fragment";
}

TEST_F(RenderTest, PanelTextsOfTheLargestCountsEndInsideTheFrameAndLookBold) {
    Game.Score = 999999;
    Game.Lines = 9999;
    Game.SetLevel(12);
    Game.Redraw();
    for (int y : {1, 175, 200, 225}) {
        const QRect ink = Ink(clBlack, QRect(251, y, 125, 20));
        ASSERT_TRUE(ink.isValid()) << y;
        EXPECT_LT(ink.right(), 375) << "the text at " << y << " reaches the frame's edge";
        // A bold face of 16 pixels has stems of two pixels or more: most runs of ink are.
        std::vector<int> runs;
        for (int row = ink.top(); row <= ink.bottom(); ++row)
            for (int x = ink.left(), run = 0; x <= ink.right() + 1; ++x)
                if (x <= ink.right() && At(x, row) == clBlack)
                    ++run;
                else if (run)
                    runs.push_back(std::exchange(run, 0));
        std::nth_element(runs.begin(), runs.begin() + runs.size() / 2, runs.end());
        EXPECT_GE(runs[runs.size() / 2], 2) << "the text at " << y << " has thin stems";
    }
}

TEST_F(RenderTest, NumbersAreWrittenInFull) {
    Game.Score = 0;
    Game.Redraw();
    const int narrow = Ink(clBlack, QRect(251, 171, 125, 24)).width();
    Game.Score = 1234560;
    Game.Redraw();
    EXPECT_GT(Ink(clBlack, QRect(251, 171, 125, 24)).width(), narrow + 40);
}

TEST_F(RenderTest, EveryPixelIsAStandardColour) {
    const std::set<TColor> standard(std::begin(StandardColors), std::end(StandardColors));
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
    const QImage first = game.Buffer().Image().copy();
    game.ProcessKey(37);
    EXPECT_NE(game.Buffer().Image(), first);
}

TEST_F(RenderTest, PaintCopiesTheLastFrameWithoutComposing) {
    Game.Redraw();
    const int before = Screen.Frames;
    Game.FieldCell(0, 19) = 1; // changed state is not shown until the next redraw
    Game.Paint();
    EXPECT_EQ(FramesSince(before), 1);
    EXPECT_EQ(Screen.Last.pixel(12, 19 * 25 + 12) & 0xFFFFFF,
              Game.Background().Image().pixel(12, 487) & 0xFFFFFF);
    EXPECT_EQ(Screen.Last, Game.Buffer().Image());
}

} // namespace
