#include "Sleep.h"

#include "Gdi.h"

void Sleep(unsigned Milliseconds) {
    ::Sleep(static_cast<DWORD>(Milliseconds));
}
