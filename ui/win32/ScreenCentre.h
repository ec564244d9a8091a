#pragma once

#include "Gdi.h"
#include "WindowFit.h"

// The part of a screen that windows may take, the taskbar left out.
TArea WorkAreaOf(HMONITOR Monitor);

// Places the window's outer rectangle in the middle of the work area of its screen, or, where it
// is larger, with its title bar at the top of that area.
void CentreOnScreen(HWND Window);
