#pragma once

#include "ClipCursor.h"

#include <QMargins>
#include <functional>

class QWindow;

// The window on an X server: its outer rectangle and frame as the window manager tells them, the
// watch on its placement, and the pointer held inside by XFixes barriers along that rectangle.
namespace X11Window {

// Qt runs on an X server.
bool Available();
// Why barriers cannot hold the pointer on this server, or null where they can.
const char* WhyNotHeld();
TRect OuterRect(QWindow& Window);
QMargins FrameMargins(QWindow& Window);
void Confine(const TRect* Rect);
void WatchPlacement(QWindow& Window, std::function<void()> Changed);

} // namespace X11Window
