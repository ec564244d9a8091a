#include "Startup.h"

// The command line is never read: nothing from outside changes what the game loads or does.
int main(int, char** argv) {
    return RunKladus(argv[0]);
}
