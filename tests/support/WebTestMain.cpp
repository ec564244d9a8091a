#include <cstdlib>
#include <emscripten.h>
#include <gtest/gtest.h>

// A test that sleeps puts the program's stack aside (Asyncify), and a main that returns after
// that no longer sets the exit status: the result leaves through exit. Taken up last by a wait
// on the event queue's promise, the stack would then throw exit's status out of a promise
// callback, which Node 20 reports as an unhandled rejection and ends with 1 (emscripten 3.1.69):
// a last short sleep takes it up from a timer, whose callback hands the status to the runtime.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    emscripten_sleep(0);
    std::exit(status);
}
