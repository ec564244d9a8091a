#include "Startup.h"

#include <cstdio>

// The command line is never read: nothing from outside changes what the game loads or does.
int main(int, char** argv) {
    if (const char* why = MissingDisplay(); *why) {
        std::fprintf(stderr, "kladus: %s; start it from a desktop session\n", why);
        return 1;
    }
    return RunKladus(argv[0]);
}
