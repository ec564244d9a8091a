#include "Input.h"

#include "KladusUnit.h"

#include <cmath>

bool IsGameKey(std::uint16_t Key) {
    return Key == VirtualKey::Enter || Key == VirtualKey::Space ||
           (Key >= VirtualKey::Left && Key <= VirtualKey::Down);
}

void PressButton(TKladus& Game, TMouseButton Button) {
    if (Game.GameOver()) {
        Game.NewGame();
    } else if (Button == TMouseButton::mbLeft) {
        Game.LeftClick();
    } else if (Button == TMouseButton::mbRight) {
        Game.RightClick();
    }
}

void TTouchRule::Began(const TTouch& Touch, double Cell) {
    if (FTracking) return;
    FTracking = true;
    Start = Touch;
    CellSize = Cell > 0 ? Cell : TKladus::CellPitch;
    Strayed = false;
    ColumnsStepped = RowsStepped = 0;
}

void TTouchRule::Moved(TKladus& Game, const TTouch& Touch) {
    if (!FTracking || Touch.Id != Start.Id) return;
    // Rows wait until the finger is too slow for a swipe, so that a swipe drops the figure it
    // started on rather than one that its first steps landed.
    Follow(Game, Touch, Touch.Ms - Start.Ms > SwipeMs);
}

void TTouchRule::Ended(TKladus& Game, const TTouch& Touch) {
    if (!FTracking || Touch.Id != Start.Id) return;
    const double dx = Touch.X - Start.X, dy = Touch.Y - Start.Y, lasted = Touch.Ms - Start.Ms;
    const bool swipe = lasted <= SwipeMs && dy >= SwipeCells * CellSize && dy > std::fabs(dx);
    Follow(Game, Touch, !swipe);
    FTracking = false;
    if (!Strayed && lasted <= TapMs) {
        PressButton(Game, TMouseButton::mbRight);
    } else if (swipe && !Game.GameOver()) {
        Game.LeftClick();
    }
}

void TTouchRule::Cancelled(const TTouch& Touch) {
    if (Touch.Id == Start.Id) FTracking = false;
}

void TTouchRule::Follow(TKladus& Game, const TTouch& Touch, bool Rows) {
    const double dx = Touch.X - Start.X, dy = Touch.Y - Start.Y;
    if (std::hypot(dx, dy) >= TapSlop) Strayed = true;
    // Relative to where the finger touched, so that it need not cover the figure; a step the
    // field refuses still counts, so the way back starts at once.
    const int columns = static_cast<int>(std::trunc(dx / CellSize));
    for (; ColumnsStepped < columns; ++ColumnsStepped) Game.ProcessKey(VirtualKey::Right);
    for (; ColumnsStepped > columns; --ColumnsStepped) Game.ProcessKey(VirtualKey::Left);
    if (!Rows) return;
    // Down only: a figure cannot go back up, and a finger that does must first come down again.
    const int rows = static_cast<int>(std::floor(dy / CellSize));
    for (; RowsStepped < rows; ++RowsStepped) Game.ProcessKey(VirtualKey::Down);
}
