#include "Sleep.h"

#include <emscripten.h>

// The thread cannot block in the browser: the program's stack is put aside (Asyncify) and taken
// up again once the time has passed, the browser painting and taking input meanwhile. Input that
// comes in then only queues (Events.h), so the caller's handler finishes first.
void Sleep(unsigned Milliseconds) {
    emscripten_sleep(Milliseconds);
}
