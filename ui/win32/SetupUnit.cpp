#include "SetupUnit.h"

#include "Colors.h"
#include "Density.h"
#include "Device.h"
#include "Resources.h"
#include "ScreenCentre.h"

#include <algorithm>

TSetupForm::TSetupForm(HWND Owner) : Owner(Owner), Blue(CreateSolidBrush(ColorRefOf(clBlue))) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    CloseLook = {static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_CLOSE_GLYPH),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)),
                 1, 4};
    CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_SETUPFORM), Owner, Procedure,
                       reinterpret_cast<LPARAM>(this));
}

TSetupForm::~TSetupForm() {
    if (Window) DestroyWindow(Window);
    DeleteObject(Blue);
    if (Font) DeleteObject(Font);
    if (CloseLook.Glyphs) DeleteObject(CloseLook.Glyphs);
}

void TSetupForm::ShowModal() {
    EnableWindow(Owner, FALSE);
    CentreOnScreen(Window);
    ShowWindow(Window, SW_SHOW);
    SetFocus(GetDlgItem(Window, IDC_BITBTN1));
    Showing = true;
    MSG message;
    while (Showing) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program is ending: the main loop must see the quit as well.
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (IsDialogMessageW(Window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    Showing = false;
    // The owner is enabled before the window goes, so that the system activates it again.
    EnableWindow(Owner, TRUE);
    ShowWindow(Window, SW_HIDE);
}

void TSetupForm::Close() {
    Showing = false;
    // Wakes the loop, which would otherwise wait for the next message to see it.
    PostMessageW(Window, WM_NULL, 0, 0);
}

INT_PTR CALLBACK TSetupForm::Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    if (Message == WM_INITDIALOG) {
        auto* form = reinterpret_cast<TSetupForm*>(L);
        form->Window = Window;
        SetWindowLongPtrW(Window, DWLP_USER, L);
    }
    auto* form = reinterpret_cast<TSetupForm*>(GetWindowLongPtrW(Window, DWLP_USER));
    return form ? form->Dispatch(Message, W, L) : FALSE;
}

// Dispatches only: each message goes to a handler of its own; FALSE leaves it to the dialog
// manager.
INT_PTR TSetupForm::Dispatch(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_CTLCOLORDLG:
        return OnCtlColorDlg();
    case WM_CTLCOLORSTATIC:
        return OnCtlColorStatic(reinterpret_cast<HDC>(W), reinterpret_cast<HWND>(L));
    case WM_PAINT:
        return OnPaint();
    case WM_DRAWITEM:
        return OnDrawItem(W, *reinterpret_cast<const DRAWITEMSTRUCT*>(L));
    case WM_SETCURSOR:
        return OnSetCursor(reinterpret_cast<HWND>(W));
    case WM_COMMAND:
        return OnCommand(LOWORD(W));
    case WM_NCDESTROY:
        return OnNcDestroy();
    default:
        return FALSE;
    }
}

INT_PTR TSetupForm::OnInitDialog() {
    FitControls();
    // The window is made hidden at the start, and takes the focus only as it shows: given to its
    // button now, the focus would leave the game window, and a screen reader would tell of a
    // button that is not there and of the game window anew.
    return FALSE;
}

INT_PTR TSetupForm::OnCtlColorDlg() const {
    return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
}

INT_PTR TSetupForm::OnCtlColorStatic(HDC Dc, HWND Control) const {
    if (Control == GetDlgItem(Window, IDC_STATICTEXT1)) {
        SetTextColor(Dc, ColorRefOf(clYellow));
        SetBkColor(Dc, ColorRefOf(clBlue));
        return reinterpret_cast<INT_PTR>(Blue);
    }
    SetBkColor(Dc, ColorRefOf(clWhite));
    return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
}

INT_PTR TSetupForm::OnPaint() const {
    PaintShape1();
    return TRUE;
}

INT_PTR TSetupForm::OnDrawItem(WPARAM Id, const DRAWITEMSTRUCT& Item) const {
    if (Id != IDC_BITBTN1) return FALSE;
    DrawBitBtn(Item, CloseLook, WindowFactor(Owner));
    return TRUE;
}

INT_PTR TSetupForm::OnSetCursor(HWND Over) const {
    if (Over != GetDlgItem(Window, IDC_BITBTN1)) return FALSE;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    SetWindowLongPtrW(Window, DWLP_MSGRESULT, TRUE);
    return TRUE;
}

INT_PTR TSetupForm::OnCommand(WORD Id) {
    if (Id == IDC_BITBTN1 || Id == IDCANCEL) Close();
    return TRUE;
}

INT_PTR TSetupForm::OnNcDestroy() {
    SetWindowLongPtrW(Window, DWLP_USER, 0);
    Window = nullptr;
    return FALSE;
}

void TSetupForm::FitControls() {
    // The template's font sets the dialog units; the controls draw in one with Cyrillic letters,
    // which Wine's dialog manager does not ask for whatever the template says.
    Font = CreateWindowFont(GetDpiForWindow(Window), WindowFactor(Owner));
    for (HWND control = GetWindow(Window, GW_CHILD); control;
         control = GetWindow(control, GW_HWNDNEXT))
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    // A single-line border: the dialog manager turns WS_BORDER into a sunken edge.
    HWND text = GetDlgItem(Window, IDC_STATICTEXT1);
    SetWindowLongPtrW(text, GWL_EXSTYLE, GetWindowLongPtrW(text, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
    SetWindowLongPtrW(text, GWL_STYLE, GetWindowLongPtrW(text, GWL_STYLE) | WS_BORDER);
    SetWindowPos(text, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TSetupForm::PaintShape1() const {
    // Shape1 frames the borderless window: a rounded rectangle, black outline, white inside.
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(Window, &paint);
    RECT client;
    GetClientRect(Window, &client);
    const int side = std::min(client.right, client.bottom);
    HGDIOBJ pen = SelectObject(dc, CreatePen(PS_SOLID, WindowFactor(Owner), ColorRefOf(clBlack)));
    HGDIOBJ brush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    RoundRect(dc, 0, 0, client.right, client.bottom, side / 4, side / 4);
    SelectObject(dc, brush);
    DeleteObject(SelectObject(dc, pen));
    EndPaint(Window, &paint);
}
