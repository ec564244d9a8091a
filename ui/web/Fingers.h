#pragma once

// A finger's phases as the page's script tells them (the same names and numbers as
// kladusFinger in Fingers.js, which calls kladus_touched with them).
enum class TFingerPhase : int { Down = 0, Moved = 1, Lifted = 2, Taken = 3 };
