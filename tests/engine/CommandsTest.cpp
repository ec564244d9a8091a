/*
 * Exercises the engine's commands, keys, clicks and pointer moves, and checks the state each
 * leaves and how many frames it draws. Most cases put a chosen figure in play with Enter(n), send
 * input, then read the game's public fields. A figure is a 5 by 5 matrix placed at FigX, FigY, so
 * its field column is FigX plus its matrix column; a new figure starts at FigX 3, FigY -1. FigX
 * may go negative while the matrix's leftmost columns are empty.
 */
#include "EngineFixture.h"
#include "Input.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using namespace VirtualKey;

// The state a refused command must leave alone: the 10 by 20 field, the figure's matrix, its place
// and the counters.
struct TSnapshot {
    std::uint8_t Field[200], Figure[25];
    int FigX, FigY, Score, Lines;
    bool operator==(const TSnapshot& o) const {
        return !std::memcmp(Field, o.Field, sizeof Field) &&
               !std::memcmp(Figure, o.Figure, sizeof Figure) && FigX == o.FigX && FigY == o.FigY &&
               Score == o.Score && Lines == o.Lines;
    }
};

// The copy sizes come from the snapshot's arrays, so the game's arrays must hold at least 200 and
// 25 bytes.
TSnapshot Snapshot(const TKladus& Game) {
    TSnapshot s{};
    std::memcpy(s.Field, Game.Field, sizeof s.Field);
    std::memcpy(s.Figure, Game.Figure, sizeof s.Figure);
    s.FigX = Game.FigX;
    s.FigY = Game.FigY;
    s.Score = Game.Score;
    s.Lines = Game.Lines;
    return s;
}

using CommandsTest = RunningGameTest;

TEST_F(CommandsTest, EnterMidGameStartsAFreshGame) {
    Game.ProcessKey(Space);
    Game.ProcessKey(Space);
    ASSERT_GT(Game.Score, 0);
    // Qualified to tell the key from the fixture's Enter(n), which puts figure n in play.
    Game.ProcessKey(VirtualKey::Enter);
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Game.FigY, -1);
    EXPECT_TRUE(
        std::all_of(std::begin(Game.Field), std::end(Game.Field), [](auto c) { return !c; }));
}

TEST_F(CommandsTest, ArrowsShiftTurnAndStep) {
    Enter(3);
    Game.ProcessKey(Left);
    EXPECT_EQ(Game.FigX, 2);
    Game.ProcessKey(Right);
    Game.ProcessKey(Right);
    EXPECT_EQ(Game.FigX, 4);
    Game.ProcessKey(Down);
    EXPECT_EQ(Game.FigY, 0);
    Game.ProcessKey(Up);
    EXPECT_EQ(Game.FigureCell(3, 1), 3); // the hook's top left cell turned to the top right
}

TEST_F(CommandsTest, ShiftAgainstAWallOrACellIsRefusedAndDrawsNothing) {
    Enter(3);
    for (int i = 0; i < 4; ++i) Game.ProcessKey(Left); // matrix column 1 reaches field column 0
    EXPECT_EQ(Game.FigX, -1);
    int before = Screen.Frames;
    Game.ProcessKey(Left);
    EXPECT_EQ(Game.FigX, -1);
    EXPECT_EQ(FramesSince(before), 0);

    // At FigX -1 the hook covers field columns 0 to 2, and its bottom row, matrix row 2 at FigY
    // -1, lies in field row 1.
    Game.FieldCell(3, 1) = 2; // right of the hook's bottom row
    before = Screen.Frames;
    Game.ProcessKey(Right);
    EXPECT_EQ(Game.FigX, -1);
    EXPECT_EQ(FramesSince(before), 0);
}

TEST_F(CommandsTest, ClicksAreSpaceAndUp) {
    Enter(2);
    Game.RightClick();
    EXPECT_EQ(Game.FigureCell(2, 1), 2); // upright
    Game.LeftClick();
    // The upright figure fills matrix column 2, so at FigX 3 it lands in field column 5.
    EXPECT_EQ(Game.FieldCell(5, 19), 2); // dropped to the bottom
    EXPECT_EQ(Game.FigY, -1);
}

TEST_F(CommandsTest, WhileOverOnlyEnterActs) {
    EndGame();
    const TSnapshot over = Snapshot(Game);
    const int before = Screen.Frames;
    for (std::uint16_t key : {Space, Left, Up, Right, Down, std::uint16_t{65}})
        Game.ProcessKey(key);
    Game.MouseMove(30, 40);
    Game.LeftClick();
    Game.RightClick();
    EXPECT_TRUE(Snapshot(Game) == over);
    EXPECT_EQ(FramesSince(before), 0);
    EXPECT_TRUE(Game.GameOver());

    Game.ProcessKey(VirtualKey::Enter);
    EXPECT_FALSE(Game.GameOver());
    EXPECT_TRUE(Game.Timer().Enabled());
}

// Needs a game of its own, since the fixture's is already running. Level 0 marks a game not yet
// started.
TEST_F(CommandsTest, CommandsWaitForTheFirstGame) {
    TFrameRecorder screen;
    TKladus fresh(&screen);
    for (std::uint16_t key : {Space, Left, Up, Right, Down}) fresh.ProcessKey(key);
    fresh.MouseMove(100, 0);
    fresh.LeftClick();
    EXPECT_EQ(screen.Frames, 0);
    EXPECT_EQ(fresh.Level(), 0);
    fresh.ProcessKey(VirtualKey::Enter);
    EXPECT_EQ(fresh.Level(), 1);
}

struct TPointer {
    const char* Name;
    int X;
    int Column; // the figure's FigX afterwards
};

// Takes WithParamInterface, not TestWithParam, because CommandsTest already brings the test base
// class.
class PointerSteering : public CommandsTest, public ::testing::WithParamInterface<TPointer> {};

// The upright straight figure, filled only in matrix column 2, reaches every field column.
TEST_P(PointerSteering, PutsTheMiddleColumnUnderThePointerWhereItFits) {
    Enter(2);
    Game.Rotate();
    // The far-off Y shows that only X steers.
    Game.MouseMove(GetParam().X, 12345);
    EXPECT_EQ(Game.FigX, GetParam().Column);
}

// A cell is 25 pixels wide, and FigX becomes X / 25 - 2 if the figure fits there, else stays 3. So
// 249 gives 9 - 2 = 7, while 251 gives 8, which would put matrix column 2 in field column 10, past
// the edge. Division truncates, so -24 counts as column 0 but -25 as column -1.
INSTANTIATE_TEST_SUITE_P(
    Commands, PointerSteering,
    ::testing::Values(TPointer{"LeftEdge", 0, -2}, TPointer{"EndOfFirstColumn", 24, -2},
                      TPointer{"NegativeTruncatesTowardZero", -24, -2},
                      TPointer{"BeyondTheLeftEdge", -25, 3}, TPointer{"SecondColumn", 25, -1},
                      TPointer{"LastFieldColumn", 249, 7}, TPointer{"SidePanel", 251, 3},
                      TPointer{"IntMin", INT_MIN, 3}, TPointer{"IntMax", INT_MAX, 3}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CommandsTest, PointerAtTheLeftEdgeMovesOnlyAFigureThatFitsThere) {
    Enter(2); // lying: matrix columns 1..4
    const int before = Screen.Frames;
    // Asks for FigX -2, where matrix column 1 would fall in field column -1.
    Game.MouseMove(10, 0);
    EXPECT_EQ(Game.FigX, 3);
    EXPECT_EQ(FramesSince(before), 0);
}

TEST_F(CommandsTest, PointerOverTheSidePanelMovesTheFigureOnlyWhereItFits) {
    Enter(5);               // matrix columns 1..2
    Game.MouseMove(260, 0); // c = 8: columns 9..10
    EXPECT_EQ(Game.FigX, 3);
    Enter(2);
    Game.Rotate();
    Game.MouseMove(260, 0); // c = 8: column 10
    EXPECT_EQ(Game.FigX, 3);
}

TEST_F(CommandsTest, PointerJumpsOverFilledCellsBetweenColumns) {
    Enter(5);
    for (int row = 0; row < 19; ++row) Game.FieldCell(6, row) = 7; // a wall right of the square
    // 200 / 25 - 2 = 6, so the square goes to columns 7 and 8; only the destination has to be
    // free, not the way there.
    Game.MouseMove(8 * 25, 0);
    EXPECT_EQ(Game.FigX, 6);
}

TEST_F(CommandsTest, PointerWithinOneColumnRepeatsTheSameRedraw) {
    Enter(1);
    const int before = Screen.Frames;
    // Five moves, X 100 to 124, all in field column 4: each draws a frame, even when the figure
    // already stands there.
    for (int x = 100; x < 125; x += 6) Game.MouseMove(x, 0);
    EXPECT_EQ(Game.FigX, 2);
    EXPECT_EQ(FramesSince(before), 5);
}

TEST_F(CommandsTest, DownOnAFigureThatCannotFallLandsItAndBringsTheNext) {
    // Stops at 17, where the square rests on the floor; one more Down would land it and reset FigY
    // to -1.
    Enter(5);
    while (Game.FigY < 17) Game.ProcessKey(Down);
    Game.ProcessKey(Down);
    EXPECT_EQ(Game.FieldCell(4, 19), 5);
    EXPECT_EQ(Game.FigY, -1);
    EXPECT_EQ(Game.Score, 10);
}

TEST_F(CommandsTest, EveryKeyCodeIsHandled) {
    // The counter is wider than 16 bits, as a 16-bit one would wrap at 0xFFFF and never end the
    // loop. The skipped keys restart the game or bring figures down.
    for (unsigned key = 0; key <= 0xFFFF; ++key) {
        if (key == VirtualKey::Enter || key == Space || key == Down) continue;
        Game.ProcessKey(static_cast<std::uint16_t>(key));
    }
    EXPECT_FALSE(Game.GameOver());
    EXPECT_GE(Game.FigX, -1);
    EXPECT_LE(Game.FigX, 9);
}

} // namespace
