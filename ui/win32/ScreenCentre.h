#pragma once

#include "Gdi.h"

// Places the window's outer rectangle in the middle of the work area of its screen.
void CentreOnScreen(HWND Window);
