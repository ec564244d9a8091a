#pragma once

#include "ClipCursor.h"

// Pointer confinement on a Wayland compositor: the pointer-constraints protocol, confining the
// pointer to the whole of the window's surface.
namespace WaylandConfinement {

// Qt runs as a Wayland client.
bool Available();
// Why the compositor cannot hold the pointer, or null where it can.
const char* WhyNotHeld();
void Confine(QWindow& Window, const TRect* Rect);

} // namespace WaylandConfinement
