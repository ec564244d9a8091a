#pragma once

#include "Gdi.h"

// Places the window's outer rectangle in the middle of the work area of its screen, or, where it
// is larger, with its title bar at the top of that area.
void CentreOnScreen(HWND Window);
