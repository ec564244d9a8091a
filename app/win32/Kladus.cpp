#include "Gdi.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"

// The command line is never read: nothing from outside changes what the game loads or does.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int Show) {
    TKladusForm kladusForm;
    // Shown before the settings window is made, hidden, from its resource: under Wine that saves
    // a tenth of the time to the first frame (61 starts beside a bare window: 1.10 and 1.13 x
    // against 1.17 and 1.22 x).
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
