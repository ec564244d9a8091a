#pragma once

#include "GameAccessible.h"
#include "SetupUnit.h"
#include "WindowCanvas.h"
#include "WindowCore.h"
#include "WindowFit.h"

// The game's window, which in the browser is the page: its core plays the game. The page lends
// the engine its canvas; its callbacks only queue each event (Events.h) as the core's call, which
// runs in the pump's turn, so that no event of the page is handled inside another's handler or
// inside a drop's pause.
class TKladusForm final {
public:
    TKladusForm();
    ~TKladusForm();

    TKladus& Game() { return Core.Game(); }
    // The window the settings button shows; created after this one.
    void SetSetupForm(TSetupForm* Form) { SetupForm = Form; }
    // The game as the last frame showed it, for assistive technology.
    const TGameFacts& Shown() const { return Core.Told().Now(); }

    // The page's own events, as the callbacks take them in; positions in CSS pixels.
    void KeyPressed(std::uint16_t Key);
    void PointerMoved(double X, double Y);
    void ButtonPressed(int Button, double X, double Y);
    void SetupBtnPressed();
    void ViewportChanged();
    // Fingers play by the rule every system shares, never as a mouse.
    void Touched(TFingerPhase Phase, const TTouch& Finger);

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void SetupBtnClick();
    void ReleasePointer();
    void FitTo(double DevicePixelRatio, double Left, double Top, double Width, double Height);
    // On a touch-first device, as large as the screen shows it; elsewhere as a desktop window.
    void FillScreen(TExtent Client, double DevicePixelRatio, const TArea& Room);
    void FitToDesktop(TExtent Client, double DevicePixelRatio, double Left, double Top,
                      double Width, double Height);
    void FrameArrived();

    TWindowCanvas Surface{[this] { FrameArrived(); }};
    TWindowCore Core{Surface};
    TSetupForm* SetupForm = nullptr;
    double Scale = 1; // device pixels a frame pixel on the screen
};
