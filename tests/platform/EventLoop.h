#pragma once

// The program's event loop on the systems whose timer ticks come through it (Windows' message
// loop, the page's pump), for the timer tests they share; each system's TimerTest.cpp defines it.

// Holds the thread for about Milliseconds without handing on anything queued, as a long handler
// does.
void HoldTheThread(int Milliseconds);

// Hands on what is queued, and what comes, for about Milliseconds, as the program's loop does.
void RunTheLoop(int Milliseconds);
