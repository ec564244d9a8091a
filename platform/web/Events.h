#pragma once

#include <functional>

// The program's one thread takes one event at a time: the page's callbacks and the timers only
// queue what happened, and the pump in main runs each in turn, so that no event is ever handled
// during another (a drop's pauses hand the thread to the browser, whose callbacks come in then).

// Queues Event to run after those already waiting.
void PostEvent(std::function<void()> Event);

// Runs the first waiting event; with none waiting, sleeps until one is posted.
void RunNextEvent();

// Runs the events already waiting, without sleeping; how many it ran.
int RunWaitingEvents();
