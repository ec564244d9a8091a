#pragma once

#include "GameAccessible.h"
#include "Input.h"
#include "KladusUnit.h"
#include "WindowCanvas.h"
#include "WindowFit.h"

#include <cstdint>
#include <memory>

class TSetupForm;

// The game's window, which in the browser is the page: it owns the engine, lends it the page's
// canvas and hands every event of the page to one engine command. The page's callbacks only queue
// the event (Events.h); the handlers run in the pump's turn.
class TKladusForm final {
public:
    TKladusForm();
    ~TKladusForm();
    TKladusForm(const TKladusForm&) = delete;
    TKladusForm& operator=(const TKladusForm&) = delete;

    // The window the settings button shows; created after this one.
    void SetSetupForm(TSetupForm* Form) { SetupForm = Form; }

    TKladus& Game() { return *FGame; }
    // The game as the last frame showed it, for assistive technology.
    const TGameFacts& Shown() const { return Told.Now(); }

    // The page's own events, as the callbacks take them in.
    void KeyPressed(std::uint16_t Key);
    void PointerMoved(double X, double Y);
    void ButtonPressed(int Button, double X, double Y);
    void SetupBtnPressed();
    void ViewportChanged();
    // A finger's part: 0 down, 1 moved, 2 lifted, 3 taken away by the browser.
    void Touched(int Phase, const TTouch& Touch);

private:
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void FormKeyDown(std::uint16_t Key);
    void FormMouseMove(int X, int Y);
    void FormMouseDown(TMouseButton Button);
    void SetupBtnClick();
    void FormTouch(int Phase, const TTouch& Touch);
    void ReleasePointer();
    void FitTo(double DevicePixelRatio, double Left, double Top, double Width, double Height);
    // On a touch-first device, as large as the screen shows it; elsewhere as a desktop window.
    void FillScreen(TExtent Client, double DevicePixelRatio, const TArea& Room);
    void FitToDesktop(TExtent Client, double DevicePixelRatio, double Left, double Top,
                      double Width, double Height);
    void FrameArrived();

    TWindowCanvas Surface{[this] { FrameArrived(); }};
    std::unique_ptr<TKladus> FGame;
    TToldFacts Told; // what assistive technology was last told of
    TSetupForm* SetupForm = nullptr;
    TTouchRule Touch; // fingers play by the rule every system shares, never as a mouse
    double Scale = 1; // device pixels a frame pixel on the screen
};
