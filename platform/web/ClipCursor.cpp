#include "ClipCursor.h"

#include "Pointer.h"

#include <algorithm>
#include <cstdio>
#include <emscripten.h>
#include <string>

// In the browser the one way to hold the pointer is the Pointer Lock API: the system's pointer
// is hidden and the page gets relative motion, which moves a pointer the page draws and keeps
// inside the rectangle. The browser releases the lock on Escape or when the page loses the focus,
// and may refuse it (an immediate second request, a frame that forbids it, a document that has
// not yet got the focus from the click itself): the pointer is then free, the page says so until
// a later click gets the lock, and each press asks again.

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

EM_JS(void, kladus_tell_pointer_free, (int Free), {
    var line = document.getElementById('kladus-pointer-note');
    if (line) {
        line.textContent = 'The pointer is not held inside the game: it moves freely.';
        line.hidden = !Free;
    }
});

extern "C" EMSCRIPTEN_KEEPALIVE void kladus_pointer_refused();

// Some engines answer the request with a promise, refused as an error (the document has not got
// the focus yet), others with nothing and a pointerlockerror event only: both are a refusal, and
// none may reach the console as an uncaught error.
EM_JS(int, kladus_request_pointer_lock, (const char* Target), {
    var target = document.querySelector(UTF8ToString(Target));
    if (!target || !target.requestPointerLock) return 0;
    try {
        var asked = target.requestPointerLock();
        if (asked && typeof asked.then == 'function')
            asked.catch(function() { _kladus_pointer_refused(); });
    } catch (error) {
        return 0;
    }
    return 1;
});

namespace {

void TellPointerFree() {
    TLock& lock = Lock();
    if (lock.Told) return;
    lock.Told = true;
    std::fprintf(stderr, "Kladus: the browser does not hold the pointer; it moves freely\n");
    kladus_tell_pointer_free(true);
}

void Keep(TPointerAt& At, const TRect& Rect) {
    At.X = std::clamp(At.X, static_cast<double>(Rect.Left), static_cast<double>(Rect.Right - 1));
    At.Y = std::clamp(At.Y, static_cast<double>(Rect.Top), static_cast<double>(Rect.Bottom - 1));
}

EM_BOOL LockChanged(int, const EmscriptenPointerlockChangeEvent* Event, void*) {
    TLock& lock = Lock();
    lock.Locked = Event->isActive;
    if (lock.Locked) {
        Keep(lock.At, lock.Rect);
        // Held after all: the line is wrong now, and a later refusal says so again.
        lock.Told = false;
        kladus_tell_pointer_free(false);
    }
    kladus_show_pointer(lock.Locked, lock.At.X, lock.At.Y);
    return false;
}

void Refused() {
    TLock& lock = Lock();
    lock.Asked = false;
    // A refusal that comes after a later request was granted is old news.
    if (!lock.Locked) TellPointerFree();
}

EM_BOOL LockRefused(int, const void*, void*) {
    Refused();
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
    if (!kladus_request_pointer_lock(lock.Target.c_str())) Refused();
}

extern "C" EMSCRIPTEN_KEEPALIVE void kladus_pointer_refused() {
    Refused();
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
