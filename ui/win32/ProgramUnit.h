#pragma once

#include "BitBtn.h"
#include "ClipCursor.h"
#include "GameAccessible.h"
#include "Gdi.h"
#include "Input.h"
#include "KladusUnit.h"
#include "WindowCanvas.h"
#include "WindowFit.h"

#include <cstdint>
#include <memory>

class TSetupForm;

// The game's window: it owns the engine, lends it its device context and hands every message to
// one engine command. Created hidden; the first game is already running when it is shown.
class TKladusForm final {
public:
    TKladusForm();
    ~TKladusForm();
    TKladusForm(const TKladusForm&) = delete;
    TKladusForm& operator=(const TKladusForm&) = delete;

    // The window the settings button shows; created after this one.
    void SetSetupForm(TSetupForm* Form) { SetupForm = Form; }
    void Show(int Command);

    HWND Handle() const { return Window; }
    HWND SetupBtn() const { return FSetupBtn; }
    TKladus& Game() { return *FGame; }

    // What a pointer message does once its pointer is known for a finger on the screen. Windows
    // tells that by GetPointerType; Wine 8 calls every pointer a mouse, so its tests take pointer
    // messages from the queue to here.
    void FingerMessage(UINT Message, WPARAM W, LPARAM L);

private:
    static LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L);
    LRESULT Dispatch(UINT Message, WPARAM W, LPARAM L);

    void FormCreate();
    void FormDestroy();
    void FormActivate();
    void FormPaint();
    void FormKeyDown(std::uint16_t Key);
    void FormMouseMove(int X, int Y);
    void FormMouseDown(TMouseButton Button);
    void SetupBtnClick();
    // A finger's pointer plays by the touch rule; a mouse's or a pen's is left to the system,
    // which makes mouse messages of it.
    LRESULT OnPointer(UINT Message, WPARAM W, LPARAM L);

    void ReleasePointer();
    void EraseAroundFrame(HDC Dc) const;
    bool OverSetupBtn() const;
    // Factor, size and font for a screen's dots per inch and work area.
    void FitTo(UINT Dpi, const TArea& WorkArea);
    void PlaceSetupBtn();

    HWND Window = nullptr;
    HWND FSetupBtn = nullptr;
    HFONT Font = nullptr;
    TBitBtnLook SetupLook;
    TWindowCanvas Surface;
    std::unique_ptr<TKladus> FGame;
    TSetupForm* SetupForm = nullptr;
    TTouchRule Touch;
    TRect Confined{}; // the outer rectangle at the last activation
    TExtent Outer;    // the window's one size, its frame included
    TGameAccessibility Accessibility;
};
