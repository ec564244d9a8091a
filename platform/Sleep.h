#pragma once

#include <chrono>
#include <thread>

// Suspends the calling thread; the game uses it to let a drop be seen row by row.
inline void Sleep(unsigned Milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(Milliseconds));
}
