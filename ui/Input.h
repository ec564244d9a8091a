#pragma once

#include "KladusUnit.h"
#include "VirtualKeys.h"

#include <cstdint>

// The input the game takes and what each input does, the same on every system: each window turns
// its system's events into these and calls the rule here.

// Whether the game answers Key (a page must then not scroll by it).
bool IsGameKey(std::uint16_t Key);

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// After the end any button starts a new game; in a game the left one drops, the right one turns.
void PressButton(TKladus& Game, TMouseButton Button);

// One finger on the window, in device-independent pixels (the browser's CSS pixels; 1/96 inch on
// a desktop), Ms a monotonic time of the system's own.
struct TTouch {
    int Id = 0;
    double X = 0, Y = 0;
    double Ms = 0;
};

// What a finger did, as each system's touch events tell it: down, moved, lifted, or taken away by
// the system (a gesture of its own, a lost capture). The page's script sends these numbers
// (kladusFinger, ui/web/Fingers.js).
enum class TFingerPhase { Down = 0, Moved = 1, Lifted = 2, Taken = 3 };

// Play by touch: a sideways drag steps the figure a column for each cell the finger travels, a
// slow downward drag a row for each cell, a quick downward swipe drops it, a tap turns it (and
// after the end starts a new game). Only the first finger down plays; others are let be.
class TTouchRule final {
public:
    // A tap lifts within TapMs having strayed less than TapSlop from where it touched.
    static constexpr double TapSlop = 10, TapMs = 250;
    // A swipe lifts within SwipeMs, at least SwipeCells cells below where it touched, more down
    // than sideways.
    static constexpr double SwipeMs = 250, SwipeCells = 2;

    // Cell is the side of one shown cell in the touch's pixels (CellPitch frame pixels at the
    // window's factor).
    void Began(const TTouch& Touch, double Cell);
    void Moved(TKladus& Game, const TTouch& Touch);
    void Ended(TKladus& Game, const TTouch& Touch);
    // The system took the finger away (a gesture of its own, a window lost): nothing more is done.
    void Cancelled(const TTouch& Touch);

    bool Tracking() const { return FTracking; }

private:
    // Steps the figure toward where the finger is; rows only once Rows says so.
    void Follow(TKladus& Game, const TTouch& Touch, bool Rows);

    bool FTracking = false;
    TTouch Start;
    double CellSize = TKladus::CellPitch;
    bool Strayed = false;   // once past TapSlop it is no tap, even if it comes back
    int ColumnsStepped = 0; // signed, right positive
    int RowsStepped = 0;
};
