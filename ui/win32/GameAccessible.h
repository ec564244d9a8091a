#pragma once

#include "GameFacts.h"
#include "Gdi.h"

class TWindowCanvas;

// The game window as assistive technology sees it, through Microsoft Active Accessibility, which
// NVDA and JAWS read: a client object named for the game, whose description tells the whole state
// (read on focus and on request, as where-am-I does), holding as static texts the texts the frame
// shows, the settings button, and an alert that holds the last notice, told for each step a player
// hears of unasked: the end of a game, a new game, a new level, rows removed. It is the window's
// one accessibility tree: UI Automation, which Narrator reads, reaches it through the system's
// proxy. The texts are made only when asked for; the window tells of a change only when a counter
// or the state has changed, not on every frame.
class TGameAccessibility final : private TStepListener {
public:
    // The children's ids, as the client object numbers them: the frame's texts in reading order
    // (as TFrameText has them), the settings button, the alert.
    enum TChild : long {
        Self = 0, // CHILDID_SELF
        FirstText = 1,
        SetupButton = FirstText + static_cast<long>(TFrameText::Count),
        Alert,
        ChildCount = Alert
    };

    // Told is the window's record of what a screen reader was last told; it outlives this.
    explicit TGameAccessibility(const TToldFacts& ATold) : Told(ATold) {}
    ~TGameAccessibility();
    TGameAccessibility(const TGameAccessibility&) = delete;
    TGameAccessibility& operator=(const TGameAccessibility&) = delete;

    // Called once the window and its button exist; COM is initialised on the window's thread.
    void Attach(HWND Window, HWND SetupBtn, const TWindowCanvas& ASurface);
    // Once the window is going: every object handed out answers no more.
    void Detach();

    // Answers WM_GETOBJECT for the client object; false for what the system answers, UI
    // Automation's root among them.
    bool AnswerGetObject(WPARAM W, LPARAM L, LRESULT& Result);
    // Tells listeners of the record's last step, which changed something they read.
    void Tell();
    // The window has the keyboard focus: a screen reader reads its name and description.
    void Focused();

    const TGameFacts& Shown() const { return Told.Now(); }
    const TNotice& Notice() const { return FNotice; }
    HWND Window() const { return FWindow; }
    HWND SetupBtn() const { return FSetupBtn; }
    // A child's place on the screen, in screen pixels, at the window's factor.
    RECT PlaceOf(long Child) const;

private:
    class TClient;

    // A step of the game, told as WinEvents of the children; a notice as the alert's.
    void TextChanged(TFrameText Which) override;
    void TextShown(TFrameText Which, bool Shown) override;
    void Notify(const TNotice& Notice) override;

    HWND FWindow = nullptr;
    HWND FSetupBtn = nullptr;
    const TWindowCanvas* Surface = nullptr;
    bool ComStarted = false;
    const TToldFacts& Told; // what the last frame showed
    TNotice FNotice;        // the last one told; it stays until the next, as a late reader reads it
    TClient* Client = nullptr; // made on the first request, held until Detach
};
