#pragma once

#include "BitBtn.h"
#include "Gdi.h"

// The settings window, made from its dialog resource: created hidden with its owner, shown
// modally as often as asked, keeping the player's choice between showings.
class TSetupForm final {
public:
    explicit TSetupForm(HWND Owner);
    ~TSetupForm();
    TSetupForm(const TSetupForm&) = delete;
    TSetupForm& operator=(const TSetupForm&) = delete;

    // Shows the window and returns once BitBtn1 has closed it; the owner takes no input meanwhile.
    void ShowModal();
    HWND Handle() const { return Window; }

private:
    static INT_PTR CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L);
    INT_PTR Dispatch(UINT Message, WPARAM W, LPARAM L);

    // The message handlers, one a message.
    INT_PTR OnInitDialog();
    INT_PTR OnCtlColorDlg() const;
    INT_PTR OnCtlColorStatic(HDC Dc, HWND Control) const;
    INT_PTR OnPaint() const;
    INT_PTR OnDrawItem(WPARAM Id, const DRAWITEMSTRUCT& Item) const;
    INT_PTR OnSetCursor(HWND Over) const;
    INT_PTR OnCommand(WORD Id);
    INT_PTR OnNcDestroy();

    void FitControls();
    void PaintShape1() const;
    void Close();

    HWND Owner;
    HWND Window = nullptr;
    HBRUSH Blue;
    HFONT Font = nullptr;
    TBitBtnLook CloseLook;
    bool Showing = false;
};
