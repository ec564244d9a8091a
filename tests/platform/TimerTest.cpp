// The timer on the systems whose ticks come through the program's own loop: Windows and the
// browser. On Linux it is Qt's, which Qt's own tests cover.
#include "Timer.h"
#include "EventLoop.h"

#include <gtest/gtest.h>

namespace {

// Neither a tick queued before the stop nor one of a timer gone arrives.
TEST(Timer, StoppedOrGoneTimersTickNoMore) {
    int ticks = 0;
    {
        TTimer timer;
        timer.OnTimer = [&ticks] { ++ticks; };
        timer.SetInterval(10);
        timer.SetEnabled(true);
        HoldTheThread(50);
        timer.SetEnabled(false);
        EXPECT_EQ(timer.RemainingTime(), -1);
        RunTheLoop(50);
        EXPECT_EQ(ticks, 0);
        timer.SetEnabled(true);
        HoldTheThread(50);
    }
    RunTheLoop(50);
    EXPECT_EQ(ticks, 0);
}

} // namespace
