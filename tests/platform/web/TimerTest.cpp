#include "Timer.h"
#include "EventLoop.h"
#include "Events.h"
#include "Sleep.h"

#include <gtest/gtest.h>
#include <vector>

// Sleep hands the thread to the browser, whose timers queue their ticks meanwhile.
void HoldTheThread(int Milliseconds) {
    Sleep(Milliseconds);
}

void RunTheLoop(int Milliseconds) {
    RunWaitingEvents();
    Sleep(Milliseconds);
    RunWaitingEvents();
}

namespace {

// Ticks come through the program's one queue: none while a handler sleeps, and then one for the
// whole wait, not one for every period missed.
TEST(Timer, TicksArriveOnlyThroughTheQueue) {
    TTimer timer;
    std::vector<const char*> seen;
    timer.OnTimer = [&seen] { seen.push_back("tick"); };
    timer.SetInterval(20);
    timer.SetEnabled(true);
    PostEvent([&seen] {
        seen.push_back("handler starts");
        Sleep(200);
        seen.push_back("handler ends");
    });
    RunNextEvent();
    ASSERT_EQ(seen, (std::vector<const char*>{"handler starts", "handler ends"}));
    EXPECT_EQ(RunWaitingEvents(), 1);
    EXPECT_EQ(seen.size(), 3u);
    while (seen.size() < 6) RunNextEvent();
    EXPECT_STREQ(seen.back(), "tick");
}

TEST(Timer, ChangingThePeriodRestartsTheCount) {
    TTimer timer;
    timer.SetInterval(400);
    timer.SetEnabled(true);
    Sleep(150);
    EXPECT_LE(timer.RemainingTime(), 400 - 100);
    timer.SetInterval(300);
    EXPECT_GT(timer.RemainingTime(), 300 - 50);
    EXPECT_EQ(timer.Interval(), 300);
}

} // namespace
