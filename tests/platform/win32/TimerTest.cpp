#include "Timer.h"
#include "Gdi.h"

#include <gtest/gtest.h>

namespace {

// Dispatches what the thread's queue holds now.
void DispatchPending() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Dispatches the thread's messages for about Milliseconds, as the program's message loop does.
void RunMessageLoop(DWORD Milliseconds) {
    const ULONGLONG end = GetTickCount64() + Milliseconds;
    while (GetTickCount64() < end) {
        DispatchPending();
        ::Sleep(1);
    }
}

// Ticks come through the message queue: none while the thread is busy elsewhere, and then one
// for the whole wait, not one for every period missed.
TEST(Timer, TicksArriveOnlyThroughTheMessageLoop) {
    TTimer timer;
    int ticks = 0;
    timer.OnTimer = [&ticks] { ++ticks; };
    timer.SetInterval(20);
    timer.SetEnabled(true);
    ::Sleep(200);
    EXPECT_EQ(ticks, 0);
    DispatchPending();
    EXPECT_EQ(ticks, 1);
    RunMessageLoop(300);
    EXPECT_GE(ticks, 3);
}

TEST(Timer, StoppedOrGoneTimersTickNoMore) {
    int ticks = 0;
    {
        TTimer timer;
        timer.OnTimer = [&ticks] { ++ticks; };
        timer.SetInterval(10);
        timer.SetEnabled(true);
        ::Sleep(50);
        timer.SetEnabled(false);
        EXPECT_EQ(timer.RemainingTime(), -1);
        RunMessageLoop(50);
        EXPECT_EQ(ticks, 0);
        timer.SetEnabled(true);
        ::Sleep(50);
    }
    RunMessageLoop(50);
    EXPECT_EQ(ticks, 0);
}

} // namespace
