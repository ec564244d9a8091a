#include <cstdlib>
#include <gtest/gtest.h>

// A test that sleeps puts the program's stack aside (Asyncify), and a main that returns after
// that no longer sets the exit status: the result leaves through exit.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    std::exit(RUN_ALL_TESTS());
}
