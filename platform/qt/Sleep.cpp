/*
 * Blocks the calling thread for at least the given milliseconds.
 */
#include "Sleep.h"

#include <chrono>
#include <thread>

void Sleep(unsigned Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}
