#include "SetupUnit.h"

// The page's own script (SetupUnit.js): returns once the settings window is closed.
extern "C" void kladus_show_setup_form();

TSetupForm::TSetupForm() = default;

void TSetupForm::ShowModal() {
    kladus_show_setup_form();
}
