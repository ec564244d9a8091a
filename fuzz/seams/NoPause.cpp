// The fuzz build's pause: none, so that a drop's every row is fuzzed at full speed.
#include "Sleep.h"

void Sleep(unsigned) {}
