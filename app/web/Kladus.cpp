#include "Events.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"

// The page's one thread: events are taken one at a time, each handled to its end (a drop's
// pauses included) before the next, as a desktop message loop does. main never returns, so
// the program lives as long as the page.
int main() {
    TKladusForm kladusForm;
    TSetupForm setupForm;
    kladusForm.SetSetupForm(&setupForm);
    for (;;) RunNextEvent();
}
