/*
 * Checks that touch gestures and mouse buttons do to a game just what the keys they stand for do.
 * Each case plays two games from the same seed, one through the input under test and one through
 * ProcessKey, then compares snapshots of both. The expected result is thus a list of keys, not
 * positions or scores, and an empty list means the input must leave the game alone. The first game
 * has to be finished and its snapshot taken before the second is set up, because setting up seeds
 * the random numbers again.
 */
#include "Input.h"

#include "KladusUnit.h"
#include "Random.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Everything of a game that input can change.
struct TGameState {
    std::int32_t FigX = 0, FigY = 0, Score = 0;
    bool GameOver = false;
    std::vector<std::uint8_t> Field, Figure;

    static TGameState Of(const TKladus& Game) {
        TGameState state{Game.FigX, Game.FigY, Game.Score, Game.GameOver(), {}, {}};
        // Both grids are flattened column by column. Any fixed order would do, as long as the two
        // states compared share it.
        for (int col = 0; col < TKladus::FieldColumns; ++col)
            for (int row = 0; row < TKladus::FieldRows; ++row)
                state.Field.push_back(Game.FieldCell(col, row));
        for (int c = 0; c < TKladus::FigureSize; ++c)
            for (int r = 0; r < TKladus::FigureSize; ++r)
                state.Figure.push_back(Game.FigureCell(c, r));
        return state;
    }
    bool operator==(const TGameState& O) const {
        return FigX == O.FigX && FigY == O.FigY && Score == O.Score && GameOver == O.GameOver &&
               Field == O.Field && Figure == O.Figure;
    }
};

// GoogleTest prints states with this when a comparison fails. The cells are left out, so two
// states that print alike may still differ in Field or Figure.
std::ostream& operator<<(std::ostream& Out, const TGameState& S) {
    return Out << "figure at (" << S.FigX << ", " << S.FigY << "), score " << S.Score
               << (S.GameOver ? ", over" : "");
}

// A game from one seed, started as the window starts it; Ended has it over; RowsLeft, where not
// -1, lowers the figure until it can fall that many rows more.
class Played {
public:
    explicit Played(bool Ended, int RowsLeft = -1) {
        // Seeding must come before NewGame, so that two objects built alike start with the same
        // game and any later difference comes from the input.
        SetRandSeed(20261218);
        Game.NewGame();
        if (Ended) Game.SetGameOver(true);
        if (RowsLeft < 0) return;
        // Counts the free rows below the figure, then steps down all but RowsLeft of them: with 18
        // free and RowsLeft 1 that is 17 steps. If no more than RowsLeft are free, the figure
        // stays put.
        int fall = 0;
        while (Game.CanPlace(Game.FigX, Game.FigY + fall + 1)) ++fall;
        for (int row = RowsLeft; row < fall; ++row) Game.ProcessKey(VirtualKey::Down);
    }
    TKladus Game{nullptr};
};

enum class TPhase { Down, Move, Up, Cancel };

struct TStep {
    TPhase Phase;
    double X, Y, Ms; // from where and when the finger first touched
    // Steps of the first finger leave this out; only a second finger names another.
    int Id = 1;
};

// 37.5 pixels. The divisor must stay 2.0, since 75 / 2 in whole numbers would give 37.
constexpr double Cell = 25 * 3 / 2.0; // factor 3 on a screen of two device pixels a CSS pixel

struct TGesture {
    const char* Name;
    bool Ended;
    std::vector<TStep> Steps;
    // Empty where the gesture must change nothing.
    std::vector<std::uint16_t> SameAsKeys; // what the same game must have been given instead
    int RowsLeft = -1;
};

// GoogleTest finds this by the type of the parameter and shows the name instead of the object's
// raw bytes.
void PrintTo(const TGesture& Gesture, std::ostream* Out) {
    *Out << Gesture.Name;
}

class TouchRule : public ::testing::TestWithParam<TGesture> {};

// Each gesture is judged by its effect: the same game given the keys it stands for ends the same.
TEST_P(TouchRule, DoesWhatItsKeysDo) {
    const TGesture& gesture = GetParam();
    Played touched(gesture.Ended, gesture.RowsLeft);
    TTouchRule rule;
    // Far from the figure, as a player's thumb is.
    const double x0 = 300, y0 = 600;
    for (const TStep& step : gesture.Steps) {
        // Turns the offsets into a place and a time: {20, 3, 40} becomes x 320, y 603 at 1040 ms.
        const TTouch touch{step.Id, x0 + step.X, y0 + step.Y, 1000 + step.Ms};
        switch (step.Phase) {
        case TPhase::Down:
            // Began and Cancelled are given no game, so a gesture can act on it only through Moved
            // and Ended.
            rule.Began(touch, Cell);
            break;
        case TPhase::Move:
            rule.Moved(touched.Game, touch);
            break;
        case TPhase::Up:
            rule.Ended(touched.Game, touch);
            break;
        case TPhase::Cancel:
            rule.Cancelled(touch);
            break;
        }
    }
    const TGameState after = TGameState::Of(touched.Game);

    // Set up with the same Ended and RowsLeft as the touched game, or the two would differ before
    // the first key.
    Played keyed(gesture.Ended, gesture.RowsLeft);
    for (std::uint16_t key : gesture.SameAsKeys) keyed.Game.ProcessKey(key);
    EXPECT_EQ(after, TGameState::Of(keyed.Game));
    // Each gesture, a cancelled one or one with a second finger included, must leave the rule
    // ready for the next touch.
    EXPECT_FALSE(rule.Tracking());
}

using P = TPhase;
using namespace VirtualKey;

// A drag of 3 * Cell + 5, or 117.5 pixels, makes three steps, one of 0.9 cells none. Past the wall
// the steps still count though the figure is stuck, so one cell back is a Left at once. In the
// slow drag 3.5 cells make three Downs; going back to 2 and on to 3.9 adds none, as rows already
// stepped are not stepped again. Speed and length part a drop from a step: 2.6 cells within 170 ms
// give Space, 1.5 cells within 120 ms one Down.
INSTANTIATE_TEST_SUITE_P(
    Input, TouchRule,
    ::testing::Values(
        TGesture{"DragRightAColumnACell",
                 false,
                 {{P::Down, 0, 0, 0},
                  {P::Move, 20, 3, 40},
                  {P::Move, 3 * Cell + 5, 4, 400},
                  {P::Up, 3 * Cell + 5, 4, 420}},
                 {Right, Right, Right}},
        TGesture{"DragLeftPartOfACellIsNoStep",
                 false,
                 {{P::Down, 0, 0, 0}, {P::Move, -Cell * 0.9, 0, 300}, {P::Up, -Cell * 0.9, 0, 320}},
                 {}},
        TGesture{"DragPastTheWallAndBackStepsBackAtOnce",
                 false,
                 {{P::Down, 0, 0, 0},
                  {P::Move, 12 * Cell, 0, 300},
                  {P::Move, 11 * Cell, 0, 400},
                  {P::Up, 11 * Cell, 0, 420}},
                 {Right, Right, Right, Right, Right, Right, Right, Right, Right, Right, Right,
                  Right, Left}},
        TGesture{"TapTurns", false, {{P::Down, 0, 0, 0}, {P::Up, 4, -3, 120}}, {Up}},
        TGesture{"LongPressIsNoTap", false, {{P::Down, 0, 0, 0}, {P::Up, 0, 0, 400}}, {}},
        TGesture{"StrayedAndBackIsNoTap",
                 false,
                 {{P::Down, 0, 0, 0}, {P::Move, 12, 0, 50}, {P::Up, 0, 0, 100}},
                 {}},
        TGesture{"QuickSwipeDownDrops",
                 false,
                 {{P::Down, 0, 0, 0},
                  {P::Move, 3, Cell, 60},
                  {P::Move, 6, 2.5 * Cell, 150},
                  {P::Up, 6, 2.6 * Cell, 170}},
                 {Space}},
        // Rows stepped on the way would land this figure and drop the next.
        TGesture{"QuickSwipeNearTheFloorDropsTheFigureItStartedOn",
                 false,
                 {{P::Down, 0, 0, 0},
                  {P::Move, 0, 1.2 * Cell, 60},
                  {P::Move, 0, 2.5 * Cell, 150},
                  {P::Up, 0, 2.6 * Cell, 170}},
                 {Space},
                 1},
        TGesture{"SwipeMostlySidewaysIsADrag",
                 false,
                 {{P::Down, 0, 0, 0}, {P::Up, 3 * Cell, 2.2 * Cell, 150}},
                 {Right, Right, Right, Down, Down}},
        TGesture{"ShortQuickFlickStepsARow",
                 false,
                 {{P::Down, 0, 0, 0}, {P::Move, 0, 1.5 * Cell, 100}, {P::Up, 0, 1.5 * Cell, 120}},
                 {Down}},
        TGesture{"SlowDragDownStepsARowACell",
                 false,
                 {{P::Down, 0, 0, 0},
                  {P::Move, 0, Cell, 200},
                  {P::Move, 0, 2.2 * Cell, 300},
                  {P::Move, 0, 3.5 * Cell, 500},
                  {P::Move, 0, 2 * Cell, 600},
                  {P::Up, 0, 3.9 * Cell, 700}},
                 {Down, Down, Down}},
        TGesture{
            "TapAfterTheEndStartsANewGame", true, {{P::Down, 0, 0, 0}, {P::Up, 0, 0, 90}}, {Enter}},
        TGesture{"SwipeOrDragAfterTheEndDoesNothing",
                 true,
                 {{P::Down, 0, 0, 0},
                  {P::Move, 2 * Cell, 3 * Cell, 100},
                  {P::Up, 2 * Cell, 3 * Cell, 150}},
                 {}},
        TGesture{"ASecondFingerIsLetBe",
                 false,
                 {{P::Down, 0, 0, 0},
                  {P::Down, 100, 0, 10, 2},
                  {P::Move, 100 + 2 * Cell, 0, 300, 2},
                  {P::Up, 100, 0, 320, 2},
                  {P::Up, 2, 0, 330}},
                 {}},
        TGesture{"CancelledIsNoTap",
                 false,
                 {{P::Down, 0, 0, 0}, {P::Cancel, 0, 0, 50}, {P::Up, 0, 0, 80}},
                 {}}),
    [](const auto& info) { return std::string(info.param.Name); });

// While a game runs the middle button does nothing, but once it is over each of the three buttons
// acts as Enter.
TEST(Input, ButtonsDropTurnAndAfterTheEndStartAGame) {
    struct TCase {
        TMouseButton Button;
        bool Ended;
        std::uint16_t SameAsKey; // 0: none
    };
    // The first entry names TCase so that the list's type can be deduced; the others may then be
    // bare braces.
    for (const TCase& c : {TCase{TMouseButton::mbLeft, false, Space},
                           {TMouseButton::mbRight, false, Up},
                           {TMouseButton::mbMiddle, false, 0},
                           {TMouseButton::mbLeft, true, Enter},
                           {TMouseButton::mbRight, true, Enter},
                           {TMouseButton::mbMiddle, true, Enter}}) {
        Played pressed(c.Ended);
        PressButton(pressed.Game, c.Button);
        const TGameState after = TGameState::Of(pressed.Game);
        Played keyed(c.Ended);
        // With 0 the keyed game stays as it started, so the button must have changed nothing.
        if (c.SameAsKey) keyed.Game.ProcessKey(c.SameAsKey);
        EXPECT_EQ(after, TGameState::Of(keyed.Game))
            << static_cast<int>(c.Button) << " " << c.Ended;
    }
}

} // namespace
