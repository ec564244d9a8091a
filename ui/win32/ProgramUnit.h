#pragma once

#include "BitBtn.h"
#include "ClipCursor.h"
#include "GameAccessible.h"
#include "Gdi.h"
#include "WindowCanvas.h"
#include "WindowCore.h"
#include "WindowFit.h"

#include <cstdint>

class TSetupForm;

// The game's window on the Windows API: its core plays the game; the window lends the engine its
// device context, turns each message into the core's call and fits itself to its screen. Created
// hidden; the first game is already running when it is shown.
class TKladusForm final {
public:
    TKladusForm();
    ~TKladusForm();

    void Show(int Command);
    HWND Handle() const { return Window; }
    HWND SetupBtn() const { return FSetupBtn; }
    TKladus& Game() { return Core.Game(); }
    // The window the settings button shows; created after this one.
    void SetSetupForm(TSetupForm* Form) { SetupForm = Form; }

    // What a pointer message does once its pointer is known for a finger on the screen. Windows
    // tells that by GetPointerType; Wine 8 calls every pointer a mouse, so its tests take pointer
    // messages from the queue to here.
    void FingerMessage(UINT Message, WPARAM W, LPARAM L);

private:
    static LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);

    // The message handlers, one a message.
    LRESULT OnCreate();
    LRESULT OnDestroy();
    LRESULT OnNcDestroy();
    LRESULT OnActivate(WPARAM W, LPARAM L);
    LRESULT OnSetFocus(WPARAM W, LPARAM L);
    LRESULT OnGetObject(WPARAM W, LPARAM L);
    LRESULT OnMouseActivate(WPARAM W, LPARAM L);
    LRESULT OnConfirmConfinement();
    LRESULT OnEraseBkgnd(HDC Dc);
    LRESULT OnPaint();
    LRESULT OnKeyDown(std::uint16_t Key);
    LRESULT OnMouseMove(int X, int Y);
    LRESULT OnButtonDown(TMouseButton Button); // the left, right and middle buttons'
    LRESULT OnCommand(WORD Id, WORD Code);
    LRESULT OnDrawItem(WPARAM W, LPARAM L);
    LRESULT OnSetCursor(WPARAM W, LPARAM L);
    LRESULT OnSysCommand(WPARAM W, LPARAM L);
    LRESULT OnGetMinMaxInfo(MINMAXINFO& Limits) const;
    LRESULT OnDpiChanged(UINT Dpi, const RECT& Suggested);

    // What the form does, in the same words on every system.
    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void SetupBtnClick();
    // A finger's pointer plays by the touch rule; a mouse's or a pen's is left to the system,
    // which makes mouse messages of it.
    LRESULT OnPointer(UINT Message, WPARAM W, LPARAM L);

    void ReleasePointer();
    bool OverSetupBtn() const;
    // Factor, size and font for a screen's dots per inch and work area.
    void FitTo(UINT Dpi, const TArea& WorkArea);
    void PlaceSetupBtn();

    HWND Window = nullptr;
    HWND FSetupBtn = nullptr;
    HFONT Font = nullptr;
    TBitBtnLook SetupLook;
    TWindowCanvas Surface;
    TWindowCore Core{Surface};
    TSetupForm* SetupForm = nullptr;
    TRect Confined{}; // the outer rectangle at the last activation
    TExtent Outer;    // the window's one size, its frame included
    TGameAccessibility Accessibility{Core.Told()};
};
