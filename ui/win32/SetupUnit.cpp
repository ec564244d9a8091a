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

INT_PTR TSetupForm::Dispatch(UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
    case WM_INITDIALOG:
        FitControls();
        // The window is made hidden at the start, and takes the focus only as it shows: given to
        // its button now, the focus would leave the game window, and a screen reader would tell
        // of a button that is not there and of the game window anew.
        return FALSE;
    case WM_CTLCOLORDLG:
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(W);
        if (reinterpret_cast<HWND>(L) == GetDlgItem(Window, IDC_STATICTEXT1)) {
            SetTextColor(dc, ColorRefOf(clYellow));
            SetBkColor(dc, ColorRefOf(clBlue));
            return reinterpret_cast<INT_PTR>(Blue);
        }
        SetBkColor(dc, ColorRefOf(clWhite));
        return reinterpret_cast<INT_PTR>(GetStockObject(WHITE_BRUSH));
    }
    case WM_PAINT:
        PaintShape1();
        return TRUE;
    case WM_DRAWITEM:
        if (W != IDC_BITBTN1) return FALSE;
        DrawBitBtn(*reinterpret_cast<const DRAWITEMSTRUCT*>(L), CloseLook, WindowFactor(Owner));
        return TRUE;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(W) != GetDlgItem(Window, IDC_BITBTN1)) return FALSE;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        SetWindowLongPtrW(Window, DWLP_MSGRESULT, TRUE);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(W) == IDC_BITBTN1 || LOWORD(W) == IDCANCEL) Close();
        return TRUE;
    case WM_NCDESTROY:
        SetWindowLongPtrW(Window, DWLP_USER, 0);
        Window = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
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
