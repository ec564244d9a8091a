/*
 * Tests where a figure may stand and when it may turn. CanPlace tries the current form of the
 * falling figure at a given matrix position, counting filled cells only, and Rotate takes the
 * turned form only where it fits. Field columns and rows are the matrix position plus the cell's
 * own column and row. Refused turns are told by unchanged cells and an unchanged frame count.
 */
#include "EngineFixture.h"
#include "Input.h"

#include <cstring>

namespace {

using TCells = std::vector<std::pair<int, int>>;

TEST_F(RunningGameTest, EveryFigureFitsAtItsEntryOnAnEmptyField) {
    for (int no = 1; no <= 7; ++no) {
        Enter(no);
        EXPECT_TRUE(Game.CanPlace(3, -1)) << "figure " << no;
    }
}

TEST_F(RunningGameTest, EmptyMatrixColumnsMayLieBeyondTheEdges) {
    Enter(3); // filled cells in matrix columns 1..3
    EXPECT_TRUE(Game.CanPlace(-1, 5));
    EXPECT_FALSE(Game.CanPlace(-2, 5));
    EXPECT_TRUE(Game.CanPlace(6, 5));
    EXPECT_FALSE(Game.CanPlace(7, 5)); // matrix column 3 on field column 10
    EXPECT_TRUE(Game.CanPlace(3, 17)); // matrix row 2 on the bottom row
    EXPECT_FALSE(Game.CanPlace(3, 18));
}

TEST_F(RunningGameTest, FilledFieldCellsBlockAndEmptyMatrixCellsDoNot) {
    Enter(5); // square in matrix (1..2, 1..2)
    Game.FieldCell(4, 10) = 1;
    EXPECT_FALSE(Game.CanPlace(3, 9));
    Game.FieldCell(4, 10) = 0;
    Game.FieldCell(3, 10) = 1; // under the empty matrix column 0
    EXPECT_TRUE(Game.CanPlace(3, 9));
}

TEST_F(RunningGameTest, PlacementTestsHaveNoOverflowAtTheExtremes) {
    Enter(1);
    // Adding a matrix offset to a bound such as INT32_MAX would overflow a signed int, which is
    // undefined in C++, so the ends of the range have to be refused too.
    for (int x : {INT32_MIN, INT32_MAX})
        for (int y : {INT32_MIN, 0, INT32_MAX}) EXPECT_FALSE(Game.CanPlace(x, y));
}

TEST_F(RunningGameTest, StraightFigureTurnedOnceAtEntryStandsInColumnFive) {
    Enter(2);
    const int before = Screen.Frames;
    Game.Rotate();
    EXPECT_EQ(FramesSince(before), 1);
    // Matrix column 2 at FigX 3 is field column 5, and matrix rows 1 to 4 at FigY -1 are field
    // rows 0 to 3.
    EXPECT_EQ(FigureCells(), (TCells{{5, 0}, {5, 1}, {5, 2}, {5, 3}}));
}

TEST_F(RunningGameTest, FourTurnsReturnEveryFigureToItsStoredForm) {
    for (int no = 1; no <= 7; ++no) {
        Enter(no);
        Game.MoveDown(); // out of the entry row, where the straight figure's last form has no room
        std::uint8_t stored[25];
        std::memcpy(stored, Game.Figure, sizeof stored);
        for (int turn = 0; turn < 4; ++turn) Game.Rotate();
        EXPECT_EQ(std::memcmp(stored, Game.Figure, sizeof stored), 0) << "figure " << no;
    }
}

TEST_F(RunningGameTest, SquareNeverTurnsNorRedraws) {
    Enter(5);
    std::uint8_t stored[25];
    std::memcpy(stored, Game.Figure, sizeof stored);
    const int before = Screen.Frames;
    Game.Rotate();
    EXPECT_EQ(FramesSince(before), 0);
    EXPECT_EQ(std::memcmp(stored, Game.Figure, sizeof stored), 0);
}

struct TRefusedTurn {
    const char* Name;
    int Figure, Turns, Steps, Shift; // turns, rows stepped down, columns shifted (left: negative)
    int BlockCol, BlockRow;          // a filled field cell, or -1
};

class RefusedTurn : public RunningGameTest, public ::testing::WithParamInterface<TRefusedTurn> {};

TEST_P(RefusedTurn, KeepsTheFormerFormAndDrawsNothing) {
    const TRefusedTurn& t = GetParam();
    // Filled before the figure enters, on a cell its first form leaves free, so that only the turn
    // is blocked.
    if (t.BlockCol >= 0) Game.FieldCell(t.BlockCol, t.BlockRow) = 7;
    Enter(t.Figure);
    for (int i = 0; i < t.Turns; ++i) Game.Rotate();
    // From row -1, 18 steps put the lying straight figure on the bottom row, where an upright form
    // would reach below the field.
    for (int i = 0; i < t.Steps; ++i) Game.MoveDown();
    // Five steps left bring the upright figure from column 5 to 0, with FigX -2; turned, even
    // matrix columns 1 to 4 would start at field column -1.
    for (int i = 0; i < std::abs(t.Shift); ++i)
        Game.ProcessKey(t.Shift < 0 ? VirtualKey::Left : VirtualKey::Right);
    // Taken after the setup, whose own turns and moves redraw.
    const TCells before = FigureCells();
    const int frames = Screen.Frames;
    Game.Rotate();
    EXPECT_EQ(FigureCells(), before);
    EXPECT_EQ(FramesSince(frames), 0);
}

// The upright straight figure sits in matrix column 2; turned, it reaches columns 1..4 or 0..3.
INSTANTIATE_TEST_SUITE_P(Placement, RefusedTurn,
                         ::testing::Values(TRefusedTurn{"LeftWall", 2, 1, 2, -5, -1, -1},
                                           TRefusedTurn{"RightWall", 2, 1, 2, 4, -1, -1},
                                           TRefusedTurn{"Bottom", 2, 0, 18, 0, -1, -1},
                                           TRefusedTurn{"FilledCell", 3, 0, 0, 0, 5, 2},
                                           TRefusedTurn{"AboveTheFieldAtEntry", 2, 2, 0, 0, -1,
                                                        -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
