#pragma once

#include <functional>

class QMargins;
class QWindow;

// A rectangle in the window system's own pixels; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Window's outer rectangle, its frame included, as the window system has it now: on X11 in the
// screen's device pixels, whatever Qt's scale; on Wayland, where a window knows no place on the
// screen, its surface's own rectangle.
TRect OuterRect(QWindow& Window);

// The widths of the frame the window manager has put around Window, left, top, right and bottom,
// in the window system's own pixels; zero where no frame is told (on Wayland always).
QMargins FrameMargins(QWindow& Window);

// Confines the pointer to Rect, Window's outer rectangle, or lifts the confinement when Rect is
// null. On X11 a pointer outside Rect is brought to its nearest point inside at once; on Wayland
// the compositor holds the pointer inside Window's surface. Where the session offers no way to
// confine, the pointer stays free and the program says so once on standard error.
void ClipCursor(QWindow& Window, const TRect* Rect);

// Calls Changed whenever the window system tells Window's frame or place anew; under X11 the
// frame may come only after the window was first shown and activated. Wayland tells neither:
// nothing is called there.
void WatchPlacement(QWindow& Window, std::function<void()> Changed);
