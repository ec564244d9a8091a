#pragma once

// A rectangle in screen coordinates; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Confines the pointer to Rect, or lifts the confinement when Rect is null. Where the window
// system offers no confinement (offscreen, Wayland) it does nothing.
void ClipCursor(const TRect* Rect);
