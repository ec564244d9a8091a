#include "ClipCursor.h"

#include "Pointer.h"

#include <algorithm>
#include <cstdio>
#include <emscripten.h>
#include <string>

// In the browser the one way to hold the pointer is the Pointer Lock API: the system's pointer
// is hidden and the page gets relative motion, which moves a pointer the page draws and keeps
// inside the rectangle. The browser releases the lock on Escape or when the page loses the focus,
// and may refuse it (an immediate second request, a frame that forbids it): the pointer is then
// free, and the page says so once.

namespace {

struct TLock {
    std::string Target = "#kladus-window";
    TRect Rect;
    bool Asked = false;
    bool Locked = false;
    bool Told = false;
    bool Watching = false;
    TPointerAt At;
};

TLock& Lock() {
    static TLock lock;
    return lock;
}

} // namespace

EM_JS(void, kladus_show_pointer, (int Shown, double X, double Y), {
    var pointer = document.getElementById('kladus-pointer');
    if (!pointer) return;
    pointer.hidden = !Shown;
    pointer.style.transform = 'translate(' + X + 'px, ' + Y + 'px)';
});

EM_JS(void, kladus_tell_pointer_free, (), {
    var line = document.getElementById('kladus-pointer-note');
    if (line) {
        line.textContent = 'The pointer is not held inside the game: it moves freely.';
        line.hidden = false;
    }
});

namespace {

void TellPointerFree() {
    TLock& lock = Lock();
    if (lock.Told) return;
    lock.Told = true;
    std::fprintf(stderr, "Kladus: the browser does not hold the pointer; it moves freely\n");
    kladus_tell_pointer_free();
}

void Keep(TPointerAt& At, const TRect& Rect) {
    At.X = std::clamp(At.X, static_cast<double>(Rect.Left), static_cast<double>(Rect.Right - 1));
    At.Y = std::clamp(At.Y, static_cast<double>(Rect.Top), static_cast<double>(Rect.Bottom - 1));
}

EM_BOOL LockChanged(int, const EmscriptenPointerlockChangeEvent* Event, void*) {
    TLock& lock = Lock();
    lock.Locked = Event->isActive;
    if (lock.Locked) Keep(lock.At, lock.Rect);
    kladus_show_pointer(lock.Locked, lock.At.X, lock.At.Y);
    return false;
}

EM_BOOL LockRefused(int, const void*, void*) {
    Lock().Asked = false;
    TellPointerFree();
    return false;
}

void Watch() {
    TLock& lock = Lock();
    if (lock.Watching) return;
    lock.Watching = true;
    emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false,
                                              LockChanged);
    emscripten_set_pointerlockerror_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, false,
                                             LockRefused);
}

} // namespace

void ClipCursor(const TRect* Rect) {
    Watch();
    TLock& lock = Lock();
    if (!Rect) {
        lock.Asked = false;
        if (lock.Locked) emscripten_exit_pointerlock();
        return;
    }
    lock.Rect = *Rect;
    if (lock.Locked) {
        Keep(lock.At, lock.Rect);
        kladus_show_pointer(true, lock.At.X, lock.At.Y);
        return;
    }
    // Asked from inside the click's own handler, as the browser requires.
    lock.Asked = true;
    const EMSCRIPTEN_RESULT result = emscripten_request_pointerlock(lock.Target.c_str(), false);
    if (result != EMSCRIPTEN_RESULT_SUCCESS && result != EMSCRIPTEN_RESULT_DEFERRED) {
        lock.Asked = false;
        TellPointerFree();
    }
}

TPointerAt PointerMoved(const EmscriptenMouseEvent& Event) {
    TLock& lock = Lock();
    if (lock.Locked) {
        lock.At.X += Event.movementX;
        lock.At.Y += Event.movementY;
        Keep(lock.At, lock.Rect);
        kladus_show_pointer(true, lock.At.X, lock.At.Y);
    } else {
        lock.At = {static_cast<double>(Event.clientX), static_cast<double>(Event.clientY)};
    }
    return lock.At;
}

bool PointerHeld() {
    return Lock().Locked;
}

void SetPointerTarget(const char* Selector) {
    Lock().Target = Selector;
}
