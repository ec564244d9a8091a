#pragma once

#include "ClipCursor.h"

#include <functional>

class QMargins;
class QRect;
class QScreen;
class QWindow;

// Window's outer rectangle, its frame included, as the window system has it now: on X11 in the
// screen's device pixels, whatever Qt's scale; on Wayland, where a window knows no place on the
// screen, its surface's own rectangle.
TRect OuterRect(QWindow& Window);

// The widths of the frame the window manager has put around Window, left, top, right and bottom,
// in the window system's own pixels; zero where no frame is told (on Wayland always).
QMargins FrameMargins(QWindow& Window);

// Calls Changed whenever the window system tells Window's frame or place anew; under X11 the
// frame may come only after the window was first shown and activated. Wayland tells neither:
// nothing is called there.
void WatchPlacement(QWindow& Window, std::function<void()> Changed);

// Whether the window's title bar is the game's to draw: on a Wayland compositor that draws none
// for its clients (weston, GNOME's mutter). Everywhere else the window manager or compositor
// draws it, or there is none.
bool TitleBarIsOurs();

// The part of Screen that windows may take, panels left out, in the window system's own pixels.
QRect WorkArea(const QScreen& Screen);

// The scale the desktop asks windows on Screen to be drawn at, in device pixels a pixel, whatever
// DrawScreenAt has made of it since; the window takes a whole factor of it (ui/WindowFit.h).
double DesktopScale(const QScreen& Screen);

// Draws every window on Screen at Factor device pixels a pixel instead, on X11; a Wayland
// compositor decides the factor itself, and there nothing changes. Whether the factor changed.
bool DrawScreenAt(QScreen& Screen, int Factor);
