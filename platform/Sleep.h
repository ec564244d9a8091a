#pragma once

// Suspends the calling thread; the game uses it to let a drop be seen row by row.
void Sleep(unsigned Milliseconds);
