#pragma once

#include "ClipCursor.h"

#include <QMargins>
#include <functional>

class QWindow;

// Pointer confinement on an X server: XFixes pointer barriers along the outer rectangle.
namespace X11Confinement {

// Qt runs on an X server.
bool Available();
// Why barriers cannot hold the pointer on this server, or null where they can.
const char* WhyNotHeld();
TRect OuterRect(QWindow& Window);
QMargins FrameMargins(QWindow& Window);
void Confine(const TRect* Rect);
void WatchPlacement(QWindow& Window, std::function<void()> Changed);

} // namespace X11Confinement
