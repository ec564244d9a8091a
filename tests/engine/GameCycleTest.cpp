/*
 * Drives games through the engine's public calls: a new game, falling and landing, removal of full
 * rows, scoring, levels and the end of play. Landing chains these together, since a figure that
 * cannot move down is copied to the field, full rows and points are settled and the announced
 * figure enters. Tests that need one stage shape Field, Score or NextFigure first and then call
 * CheckLines or Enter themselves. Frame counts taken before and after show how often a step
 * redrew.
 */
#include "EngineFixture.h"
#include "Exception.h"
#include "Input.h"
#include "Sleep.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

bool FieldEmpty(const TKladus& Game) {
    return std::all_of(std::begin(Game.Field), std::end(Game.Field), [](auto c) { return c == 0; });
}

// All 25 cells are compared, the empty ones too, so a turned figure does not match unless its form
// is unchanged by turning.
bool HoldsStoredFigure(const TKladus& Game, int No) {
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r < 5; ++r)
            if (Game.FigureCell(c, r) != Game.GetFigureByNum(No, c, r)) return false;
    return true;
}

TEST_F(EngineTest, NewEngineWaitsForItsFirstGame) {
    EXPECT_EQ(Game.Level(), 0);
    EXPECT_FALSE(Game.GameOver());
    EXPECT_FALSE(Game.Timer().Enabled());
    EXPECT_EQ(Game.Timer().Interval(), 25);
    EXPECT_EQ(Screen.Frames, 0);
    // Cells repeat every 25 pixels and share their border lines, so 15 columns take 15 * 25 + 1 =
    // 376 pixels, 20 rows 501 and the field's 10 columns 251.
    EXPECT_EQ(Game.Width(), 376);
    EXPECT_EQ(Game.Height(), 501);
    EXPECT_EQ(TKladus::FieldWidth(), 251);
    EXPECT_EQ(TKladus::FieldHeight(), 501);
}

// Under the sanitizer build a leak of the engine's images or timer fails this at exit.
TEST(EngineLifetime, ManyEnginesComeAndGo) {
    for (int i = 0; i < 50; ++i) {
        TFrameRecorder screen;
        TKladus game(&screen);
        game.NewGame();
        game.ProcessKey(VirtualKey::Down);
    }
}

TEST_F(EngineTest, NewGameStartsTheTimerAndBringsInTheFirstFigure) {
    Game.Score = 4242;
    Game.Lines = 9;
    Game.FieldCell(0, 19) = 3;
    Game.NewGame();
    EXPECT_FALSE(Game.GameOver());
    EXPECT_TRUE(Game.Timer().Enabled());
    EXPECT_EQ(Game.Timer().Interval(), 600);
    EXPECT_EQ(Game.Level(), 1);
    EXPECT_EQ(Game.Score, 0);
    EXPECT_EQ(Game.Lines, 0);
    EXPECT_TRUE(FieldEmpty(Game));
    EXPECT_EQ(Game.FigX, 3);
    EXPECT_EQ(Game.FigY, -1);
    EXPECT_GE(Game.NextFigure, 1);
    EXPECT_LE(Game.NextFigure, 7);
    EXPECT_EQ(Screen.Frames, 1);
}

TEST_F(RunningGameTest, NewGameAtLevelOneLeavesTheRunningTimerAlone) {
    // After 120 ms a timer left running has at most about 480 of its 600 ms left, while a
    // restarted one would show nearly 600.
    Sleep(120);
    Game.NewGame();
    EXPECT_EQ(Game.Timer().Interval(), 600);
    EXPECT_LE(Game.Timer().RemainingTime(), 600 - 100); // not restarted
}

TEST_F(RunningGameTest, TheFigureThatEntersIsTheOneAnnounced) {
    for (int landing = 0; landing < 6; ++landing) {
        const int announced = Game.NextFigure;
        // MoveDown returns false once the figure has landed and the next one has entered, so the
        // empty loop plays exactly one landing.
        while (Game.MoveDown()) {
        }
        ASSERT_FALSE(Game.GameOver());
        EXPECT_TRUE(HoldsStoredFigure(Game, announced)) << "landing " << landing;
    }
}

TEST_F(RunningGameTest, MoveDownThatCannotMoveLandsAndBringsTheNextFigureAtOnce) {
    Enter(5);
    // The square's lower cells lie in matrix row 2, so 18 steps from row -1 bring them to field
    // row 17 + 2 = 19, the bottom.
    for (int i = 0; i < 18; ++i) ASSERT_TRUE(Game.MoveDown());
    // Read before the landing, which announces a new figure in its place.
    const int announced = Game.NextFigure;
    const int before = Screen.Frames;
    EXPECT_FALSE(Game.MoveDown());
    EXPECT_EQ(Game.Score, 10);
    for (int col : {4, 5})
        for (int row : {18, 19}) EXPECT_EQ(Game.FieldCell(col, row), 5);
    EXPECT_EQ(Game.FigY, -1);
    EXPECT_TRUE(HoldsStoredFigure(Game, announced));
    EXPECT_EQ(FramesSince(before), 1);
}

TEST_F(RunningGameTest, TimerTickStepsTheFigureDown) {
    Enter(1);
    Game.TimerTick();
    EXPECT_EQ(Game.FigY, 0);
}

TEST_F(RunningGameTest, DropHoldsTenMillisecondsPerRowAndShowsEveryRow) {
    Enter(1); // rows 2..3 of its matrix: 17 steps from row -1 to the bottom
    const int before = Screen.Frames;
    const auto start = std::chrono::steady_clock::now();
    Game.Drop();
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(170));
    // One frame for each of the 17 rows and one for the landing with the next figure's entry.
    EXPECT_EQ(FramesSince(before), 17 + 1);
    EXPECT_EQ(Game.FieldCell(4, 19), 1);
    EXPECT_EQ(Game.FieldCell(5, 18), 1);
}

// Rows not listed as full hold a pattern of their own, so their order can be followed.
struct TRemoval {
    const char* Name;
    std::vector<int> FullRows;
    int Points;
};

class RowRemoval : public RunningGameTest, public ::testing::WithParamInterface<TRemoval> {};

TEST_P(RowRemoval, RemovesFullRowsAndLetsTheRestFallInOrder) {
    const auto& full = GetParam().FullRows;
    std::vector<int> kept; // a partial row's own number marks it
    for (int row = 0; row < 20; ++row) {
        if (std::find(full.begin(), full.end(), row) != full.end()) {
            FillRow(row);
        } else {
            // One filled cell per row, its column and code both taken from the row number: row 18
            // gets code 5 in column 8.
            Game.FieldCell(row % 10, row) = 1 + row % 7;
            kept.push_back(row);
        }
    }
    Game.Score = 0;
    const int before = Screen.Frames;
    Game.CheckLines();

    const int removed = static_cast<int>(full.size());
    EXPECT_EQ(Game.Lines, removed);
    EXPECT_EQ(Game.Score, GetParam().Points);
    EXPECT_EQ(FramesSince(before), 1);
    for (int row = 0; row < removed; ++row)
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(Game.FieldCell(col, row), 0) << col << "," << row;
    for (size_t i = 0; i < kept.size(); ++i) {
        // With rows 17 and 19 full, row 18 is kept[17] and moves to 2 + 17 = 19, while rows 0 to
        // 16 move down by two.
        const int from = kept[i], to = removed + static_cast<int>(i);
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(Game.FieldCell(col, to), col == from % 10 ? 1 + from % 7 : 0)
                << "row " << from << " should now be row " << to;
    }
}

INSTANTIATE_TEST_SUITE_P(GameCycle, RowRemoval,
                         ::testing::Values(TRemoval{"BottomRow", {19}, 100},
                                           TRemoval{"TwoAdjacentAtTheBottom", {18, 19}, 300},
                                           TRemoval{"TwoWithAPartialRowBetween", {17, 19}, 300},
                                           TRemoval{"TopRow", {0}, 100},
                                           TRemoval{"ThreeApart", {3, 10, 19}, 700},
                                           TRemoval{"Four", {16, 17, 18, 19}, 1500}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(RunningGameTest, NoFullRowMeansNoRedraw) {
    FillRow(19, 3, 9);
    const int before = Screen.Frames;
    Game.CheckLines();
    EXPECT_EQ(FramesSince(before), 0);
    EXPECT_EQ(Game.Lines, 0);
}

struct TLanding {
    int Rows, Score;
};

class LandingPoints : public RunningGameTest, public ::testing::WithParamInterface<TLanding> {};

TEST_P(LandingPoints, AddTenForTheLandingAndTheRowsItCompletes) {
    const int rows = GetParam().Rows;
    // Each prepared row lacks only column 0, which the upright straight figure then fills.
    for (int row = 19; row > 19 - rows; --row) FillRow(row, 4, 0);
    Enter(2);
    Game.Rotate();         // upright in matrix column 2
    Game.MouseMove(10, 0); // matrix column 2 over field column 0
    Game.ProcessKey(VirtualKey::Space);
    EXPECT_EQ(Game.Score, GetParam().Score);
    EXPECT_EQ(Game.Lines, rows);
}

INSTANTIATE_TEST_SUITE_P(GameCycle, LandingPoints,
                         ::testing::Values(TLanding{0, 10}, TLanding{1, 110}, TLanding{2, 310},
                                           TLanding{3, 710}, TLanding{4, 1510}),
                         [](const auto& info) { return std::to_string(info.param.Rows) + "Rows"; });

struct TLevelCase {
    int Score, Level, Interval;
};

class LevelForScore : public RunningGameTest, public ::testing::WithParamInterface<TLevelCase> {};

TEST_P(LevelForScore, FollowsTheTable) {
    Game.Score = GetParam().Score;
    // CheckLines sets the level from the score even though the field holds no full row.
    Game.CheckLines();
    EXPECT_EQ(Game.Level(), GetParam().Level);
    EXPECT_EQ(Game.Timer().Interval(), GetParam().Interval);
}

// A score of exactly 1000 still belongs to level 1, and 1001 opens level 2. From 7001 the level
// goes straight from 7 to 9. The interval falls by 50 ms a level down to 100 at level 11, then to
// 57 at level 12.
INSTANTIATE_TEST_SUITE_P(GameCycle, LevelForScore,
                         ::testing::Values(TLevelCase{0, 1, 600}, TLevelCase{1000, 1, 600},
                                           TLevelCase{1001, 2, 550}, TLevelCase{2001, 3, 500},
                                           TLevelCase{5000, 5, 400}, TLevelCase{7000, 7, 300},
                                           TLevelCase{7001, 9, 200}, TLevelCase{8000, 9, 200},
                                           TLevelCase{8001, 10, 150}, TLevelCase{10000, 11, 100},
                                           TLevelCase{10001, 12, 57}, TLevelCase{2000000, 12, 57}),
                         [](const auto& info) {
                             return "Score" + std::to_string(info.param.Score);
                         });

TEST_F(RunningGameTest, EveryLevelIsAcceptedEvenOneNoScoreGives) {
    Game.SetLevel(8);
    EXPECT_EQ(Game.Level(), 8);
    EXPECT_EQ(Game.Timer().Interval(), 250);
}

TEST_F(RunningGameTest, LevelOutOfRangeIsACallerErrorAndTouchesNothing) {
    Game.SetLevel(4);
    for (int level : {0, 13, -1, 256}) {
        try {
            Game.SetLevel(level);
            ADD_FAILURE() << "no error for level " << level;
        } catch (const Exception& error) {
            EXPECT_EQ(error.Message(), "TKladus.SetLevel: Level param out of range");
        }
        EXPECT_EQ(Game.Level(), 4);
        EXPECT_EQ(Game.Timer().Interval(), 450);
        EXPECT_TRUE(Game.Timer().Enabled());
    }
}

TEST_F(RunningGameTest, GameEndsWhenTheEnteringFigureDoesNotFit) {
    // The square enters on columns 4 and 5 of rows 0 and 1, so these rows block it; the gap in
    // column 9 keeps them from being full.
    FillRow(0, 6, 9);
    FillRow(1, 6, 9);
    const int before = Screen.Frames;
    Enter(5);
    EXPECT_TRUE(Game.GameOver());
    EXPECT_FALSE(Game.Timer().Enabled());
    EXPECT_TRUE(HoldsStoredFigure(Game, 5));
    EXPECT_EQ(Game.FigX, 3);
    EXPECT_EQ(Game.FigY, -1);
    EXPECT_EQ(FramesSince(before), 1);
}

TEST_F(RunningGameTest, FigureNumbersAreUniform) {
    int seen[8] = {};
    constexpr int Draws = 3500;
    for (int i = 0; i < Draws; ++i) {
        // Enter overwrites the announced number with 1, and NewFigure then draws the next one,
        // which is what gets counted. The tee fits the empty field each time, so the game goes on.
        Enter(1);
        ++seen[Game.NextFigure];
    }
    EXPECT_EQ(seen[0], 0);
    // Expected are 3500 / 7 = 500 of each figure; with a standard deviation of about 21, the
    // margin of 100 is wide, and the fixed seed repeats the same counts.
    for (int no = 1; no <= 7; ++no) EXPECT_NEAR(seen[no], Draws / 7, 100) << "figure " << no;
}

} // namespace
