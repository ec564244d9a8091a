#include "Gdi.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"

// The command line is never read: nothing from outside changes what the game loads or does.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int Show) {
    TKladusForm kladusForm;
    // Shown before the settings window is made, hidden, from its resource: under Wine the first
    // frame then comes sooner, as the start-up benchmark beside a bare window shows.
    kladusForm.Show(Show);
    TSetupForm setupForm(kladusForm.Handle());
    kladusForm.SetSetupForm(&setupForm);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
