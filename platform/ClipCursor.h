#pragma once

#include <cstddef>

// A rectangle in the window system's own pixels; Right and Bottom lie just outside it.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// Confines the pointer to Rect, the active window's outer rectangle, or frees it when Rect is
// null. A pointer outside Rect is brought to its nearest point inside at once where the window
// system can move it; where the session offers no way to confine, the pointer stays free and the
// program says so once on standard error.
void ClipCursor(const TRect* Rect);

// Frees the pointer. Beside <windows.h>, whose ClipCursor takes a pointer too, a bare nullptr
// would name either.
inline void ClipCursor(std::nullptr_t) {
    ClipCursor(static_cast<const TRect*>(nullptr));
}
