#pragma once

// The settings window: the page's dialog, made from the settings form's description
// (cmake/web-page.py), hidden until shown, shown modally as often as asked.
class TSetupForm final {
public:
    TSetupForm();
    TSetupForm(const TSetupForm&) = delete;
    TSetupForm& operator=(const TSetupForm&) = delete;

    // Shows the dialog and returns once its close button has closed it; the page's other events
    // wait meanwhile, as the owner takes no input under a modal window.
    void ShowModal();
};
