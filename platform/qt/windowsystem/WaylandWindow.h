#pragma once

#include "ClipCursor.h"

class QWindow;

// The window on a Wayland compositor: whether its title bar is its own to draw, and the pointer
// held to the whole of its surface by the pointer-constraints protocol.
namespace WaylandWindow {

// Qt runs as a Wayland client.
bool Available();
// The compositor draws no title bars: each client draws its own.
bool TitleBarIsOurs();
// Why the compositor cannot hold the pointer, or null where it can.
const char* WhyNotHeld();
// Holds the pointer to Window's surface while Rect is set; a null Rect lets it go.
void Confine(QWindow* Window, const TRect* Rect);

} // namespace WaylandWindow
