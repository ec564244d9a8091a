#pragma once

#include "ClipCursor.h"

class QWindow;

// Pointer confinement on a Wayland compositor: the pointer-constraints protocol, confining the
// pointer to the whole of the window's surface.
namespace WaylandConfinement {

// Qt runs as a Wayland client.
bool Available();
// The compositor draws no title bars: each client draws its own.
bool TitleBarIsOurs();
// Why the compositor cannot hold the pointer, or null where it can.
const char* WhyNotHeld();
// Holds the pointer to Window's surface while Rect is set; a null Rect lets it go.
void Confine(QWindow* Window, const TRect* Rect);

} // namespace WaylandConfinement
