/*
 * Hands the rectangle to the system's own ClipCursor; null frees the pointer.
 */
#include "ClipCursor.h"

#include "Gdi.h"

void ClipCursor(const TRect* Rect) {
    if (!Rect) {
        ::ClipCursor(static_cast<const RECT*>(nullptr));
        return;
    }
    const RECT rect{Rect->Left, Rect->Top, Rect->Right, Rect->Bottom};
    ::ClipCursor(&rect);
}
