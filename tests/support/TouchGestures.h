#pragma once

#include "GameOver.h"
#include "Input.h"
#include "KladusUnit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

// The touch screen's gestures and what each does to a game, one table for every system: each
// system's window test drives them through that system's own input with a small driver.

// What a finger does, at a place in the window's client pixels at factor 1.
struct TFingerStep {
    enum TKind { Press, Move, Release, Hold, Cancel } Kind;
    int X = 0, Y = 0; // Hold: the milliseconds held, in X
};

struct TGesture {
    const char* Name;
    bool AfterTheEnd; // played once a game is over
    std::vector<TFingerStep> Steps;
    // The effect: columns the figure moved, whether it was turned once, dropped to the bottom.
    int Columns;
    bool Turned, Dropped;
};

// A system's way to the window: a finger's press, move, lift and cancellation by the system.
class TFingerDriver {
public:
    virtual void Press(int X, int Y) = 0;
    virtual void Move(int X, int Y) = 0;
    virtual void Release(int X, int Y) = 0;
    virtual void Cancel() = 0;
    // Lets Ms pass with the finger still, as the system's own clock counts them.
    virtual void Hold(int Ms) = 0;

protected:
    ~TFingerDriver() = default;
};

namespace TouchGestures {

// Right of the field, far from the figure, where a thumb rests; clear of the settings button.
constexpr int AsideX = 300, AsideY = 300;
// Two cells and a bit, sideways.
constexpr int TwoCells = 2 * TKladus::CellPitch + 5;
constexpr int LongerThanATap = static_cast<int>(2 * TTouchRule::TapMs);

using S = TFingerStep;
inline const TGesture Table[] = {
    {"ADragRightStepsAColumnForEachCell",
     false,
     {{S::Press, AsideX, AsideY},
      {S::Move, AsideX + TwoCells, AsideY + 3},
      {S::Release, AsideX + TwoCells, AsideY + 3}},
     2,
     false,
     false},
    {"ADragThereAndBackFarFromTheFigureStepsItBack",
     false,
     {{S::Press, AsideX, AsideY},
      {S::Move, AsideX + TwoCells, AsideY + 3},
      {S::Move, AsideX - TwoCells, AsideY + 3},
      {S::Release, AsideX - TwoCells, AsideY + 3}},
     -2,
     false,
     false},
    {"ATapTurnsTheFigureAndDropsNothing",
     false,
     {{S::Press, AsideX, AsideY}, {S::Release, AsideX, AsideY}},
     0,
     true,
     false},
    {"AFingerHeldLongerThanATapTurnsNothing",
     false,
     {{S::Press, AsideX, AsideY}, {S::Hold, LongerThanATap}, {S::Release, AsideX, AsideY}},
     0,
     false,
     false},
    {"AQuickSwipeDownDropsTheFigure",
     false,
     {{S::Press, 300, 100}, {S::Move, 300, 130}, {S::Release, 301, 160}},
     0,
     false,
     true},
    {"ATapAfterTheEndStartsOneNewGame",
     true,
     {{S::Press, AsideX, AsideY}, {S::Release, AsideX, AsideY}},
     0,
     false,
     false},
    {"ATouchTheSystemCancelsIsNoTapAndTheNextOnePlays",
     false,
     {{S::Press, AsideX, AsideY},
      {S::Cancel},
      {S::Release, AsideX, AsideY},
      {S::Press, AsideX, AsideY},
      {S::Release, AsideX, AsideY}},
     0,
     true,
     false},
};

inline std::string NameOf(const ::testing::TestParamInfo<TGesture>& Info) {
    return Info.param.Name;
}

// Lets the straight figure enter, which a turn stands upright; its entry column.
inline int EnterTheStraightFigure(TKladus& Game) {
    Game.NextFigure = 2;
    Game.NewFigure();
    return Game.FigX;
}

inline bool NothingDropped(const TKladus& Game) {
    return Game.FigY == -1 && Game.Score == 0;
}

// Plays Gesture on Game, whose straight figure has just entered, through Driver; then checks its
// effect.
inline void Play(TFingerDriver& Driver, TKladus& Game, const TGesture& Gesture) {
    if (Gesture.AfterTheEnd) {
        EndGame(Game);
        ASSERT_TRUE(Game.GameOver());
    }
    const int entry = Game.FigX;
    for (const TFingerStep& step : Gesture.Steps) {
        switch (step.Kind) {
        case S::Press:
            Driver.Press(step.X, step.Y);
            break;
        case S::Move:
            Driver.Move(step.X, step.Y);
            break;
        case S::Release:
            Driver.Release(step.X, step.Y);
            break;
        case S::Hold:
            Driver.Hold(step.X);
            break;
        case S::Cancel:
            Driver.Cancel();
            break;
        }
    }
    EXPECT_FALSE(Game.GameOver());
    EXPECT_EQ(Game.FigX - entry, Gesture.Columns);
    // The straight figure stands upright once turned.
    EXPECT_EQ(Game.FigureCell(2, 1) == 2, Gesture.Turned) << "turned";
    if (!Gesture.Turned) EXPECT_TRUE(FigureUnturned(Game));
    EXPECT_EQ(Game.FieldCell(5, 19) == 2, Gesture.Dropped) << "dropped";
    // A finger held still lets the fall timer step the figure down.
    const bool held = std::any_of(Gesture.Steps.begin(), Gesture.Steps.end(),
                                  [](const TFingerStep& Step) { return Step.Kind == S::Hold; });
    if (!Gesture.Dropped && !held) EXPECT_EQ(Game.FigY, -1) << "the figure stepped down";
    if (!Gesture.Dropped) EXPECT_EQ(Game.Score, 0) << "a mouse press was made of the touch";
}

} // namespace TouchGestures

// Every gesture of the table, through the window that Fixture (a TFingerDriver with a Game())
// drives.
#define KLADUS_TOUCH_GESTURE_TESTS(Fixture)                                                        \
    class TouchGesture : public Fixture, public ::testing::WithParamInterface<TGesture> {};        \
    TEST_P(TouchGesture, DoesWhatTheTouchRuleSays) {                                               \
        TouchGestures::Play(*this, Game(), GetParam());                                            \
    }                                                                                              \
    INSTANTIATE_TEST_SUITE_P(MainWindow, TouchGesture, ::testing::ValuesIn(TouchGestures::Table),  \
                             TouchGestures::NameOf)
