#pragma once

#include <emscripten/html5.h>

// The pointer as the page sees it, in the page's CSS pixels from the viewport's top-left: the
// browser's own, or while ClipCursor holds it (under the browser's pointer lock) the one the page
// draws, moved by the relative motion and kept inside the held rectangle.
struct TPointerAt {
    double X = 0, Y = 0;
};

// Takes in a pointer event (moves, buttons) and returns where the pointer now is.
TPointerAt PointerMoved(const EmscriptenMouseEvent& Event);

// Whether the page holds the pointer now.
bool PointerHeld();

// The element ClipCursor asks the browser to lock the pointer to: the window's client area.
void SetPointerTarget(const char* Selector);
