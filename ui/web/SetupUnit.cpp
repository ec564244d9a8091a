#include "SetupUnit.h"

#include <emscripten.h>

EM_ASYNC_JS(void, kladus_show_setup_form, (), {
    var dialog = document.getElementById('SetupForm');
    if (!dialog || dialog.open) return;
    await new Promise(function(resolve) {
        dialog.addEventListener('close', resolve, {once : true});
        dialog.showModal();
    });
});

TSetupForm::TSetupForm() = default;

void TSetupForm::ShowModal() {
    kladus_show_setup_form();
}
