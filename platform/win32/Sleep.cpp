#include "Sleep.h"

#include "Gdi.h"

// A timed wait that no message ends, as ::Sleep, but one the window system sees as the thread
// going idle: Wine copies its windows' drawing out to the X server then, so that each row of a
// drop, drawn between two pauses, reaches the screen (with ::Sleep, one row in five did).
void Sleep(unsigned Milliseconds) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(Milliseconds), 0);
}
