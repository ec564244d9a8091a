#include "Timer.h"
#include "EventLoop.h"
#include "Gdi.h"

#include <gtest/gtest.h>

namespace {

// Dispatches what the thread's queue holds now.
void DispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

} // namespace

void HoldTheThread(int Milliseconds) {
    ::Sleep(static_cast<DWORD>(Milliseconds));
}

// The program's message loop, for about Milliseconds.
void RunTheLoop(int Milliseconds) {
    const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(Milliseconds);
    while (GetTickCount64() < end) {
        DispatchPending();
        ::Sleep(1);
    }
}

namespace {

// Ticks come through the message queue: none while the thread is busy elsewhere, and then one
// for the whole wait, not one for every period missed.
TEST(Timer, TicksArriveOnlyThroughTheMessageLoop) {
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&ticks] { ++ticks; };
    timer.SetInterval(20);
    timer.SetEnabled(true);
    HoldTheThread(200);
    EXPECT_EQ(ticks, 0);
    DispatchPending();
    EXPECT_EQ(ticks, 1);
    RunTheLoop(300);
    EXPECT_GE(ticks, 3);
}

} // namespace
