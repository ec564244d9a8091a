#include "ProgramUnit.h"

#include "ClipCursor.h"
#include "Density.h"
#include "ProgramForm.h"
#include "Resources.h"
#include "ScreenCentre.h"
#include "SetupUnit.h"

#include <windowsx.h>

namespace {

constexpr wchar_t ClassName[] = L"TKladusForm";
// A single fixed border, a system menu and a minimise box; children are left out of the frame's
// painting, so the frame never covers the settings button.
constexpr DWORD Style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD ExStyle = 0;

namespace Button = ProgramForm::SetupBtn; // the settings button as the form has it

// Under Wine a confinement asked for before the X server has given the window the input focus is
// dropped without a word (seen in every first start of a session under openbox). A window manager
// hands the focus over with a message that Wine answers by asking the window WM_MOUSEACTIVATE and
// then focusing it: once that is done the window asks again for the same rectangle. (Asking again
// on a timer instead lost pointer moves while Wine grabbed the pointer anew.)
constexpr UINT ConfirmConfinement = WM_APP;

void RegisterOnce(HINSTANCE Instance, WNDPROC Procedure) {
    static const bool registered = [&] {
        WNDCLASSEXW formClass{};
        formClass.cbSize = sizeof formClass;
        formClass.lpfnWndProc = Procedure;
        formClass.hInstance = Instance;
        formClass.hIcon = LoadIconW(Instance, MAKEINTRESOURCEW(IDI_KLADUS));
        formClass.hIconSm = static_cast<HICON>(LoadImageW(Instance, MAKEINTRESOURCEW(IDI_KLADUS),
                                                          IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                          GetSystemMetrics(SM_CYSMICON), 0));
        formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        formClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        formClass.lpszClassName = ClassName;
        return RegisterClassExW(&formClass) != 0;
    }();
    (void)registered;
}

// Windows marks the mouse messages it makes of a pen or a finger, and a finger's apart from a
// pen's: a touch plays by its own rule, and a pen by the mouse's.
bool MadeFromTouch(UINT Message) {
    if (Message < WM_MOUSEFIRST || Message > WM_MOUSELAST) return false;
    constexpr std::uint32_t SignatureMask = 0xFFFFFF00, Signature = 0xFF515700, TouchBit = 0x80;
    const auto extra = static_cast<std::uint32_t>(GetMessageExtraInfo());
    return (extra & SignatureMask) == Signature && (extra & TouchBit) != 0;
}

TRect RectOf(const RECT& Rect) {
    return {Rect.left, Rect.top, Rect.right, Rect.bottom};
}

} // namespace

TKladusForm::TKladusForm() {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    RegisterOnce(instance, Procedure);
    SetupLook = {static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(IDB_SETUP_GLYPHS),
                                                 IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)),
                 Button::NumGlyphs, Button::Spacing};
    CreateWindowExW(ExStyle, ClassName, ProgramForm::Caption, Style, CW_USEDEFAULT, CW_USEDEFAULT,
                    CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this);
}

TKladusForm::~TKladusForm() {
    if (Window) DestroyWindow(Window);
    if (Font) DeleteObject(Font);
    if (SetupLook.Glyphs) DeleteObject(SetupLook.Glyphs);
}

void TKladusForm::Show(int Command) {
    ShowWindow(Window, Command);
    UpdateWindow(Window);
}

LRESULT CALLBACK TKladusForm::Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    if (Message == WM_NCCREATE) {
        auto* form = static_cast<TKladusForm*>(reinterpret_cast<CREATESTRUCTW*>(L)->lpCreateParams);
        form->Window = Window;
        SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TKladusForm*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    return form ? form->Dispatch(Message, W, L) : DefWindowProcW(Window, Message, W, L);
}

// Dispatches only: each message goes to a handler of its own, which answers it or hands it on
// to the system.
LRESULT TKladusForm::Dispatch(UINT Message, WPARAM W, LPARAM L) {
    if (MadeFromTouch(Message)) return 0;
    switch (Message) {
    case WM_CREATE:
        return OnCreate();
    case WM_DESTROY:
        return OnDestroy();
    case WM_NCDESTROY:
        return OnNcDestroy();
    case WM_ACTIVATE:
        return OnActivate(W, L);
    case WM_SETFOCUS:
        return OnSetFocus(W, L);
    case WM_GETOBJECT:
        return OnGetObject(W, L);
    case WM_MOUSEACTIVATE:
        return OnMouseActivate(W, L);
    case ConfirmConfinement:
        return OnConfirmConfinement();
    case WM_ERASEBKGND:
        return OnEraseBkgnd(reinterpret_cast<HDC>(W));
    case WM_PAINT:
        return OnPaint();
    case WM_KEYDOWN:
        return OnKeyDown(static_cast<std::uint16_t>(W));
    case WM_MOUSEMOVE:
        return OnMouseMove(GET_X_LPARAM(L), GET_Y_LPARAM(L));
    case WM_LBUTTONDOWN:
        return OnButtonDown(TMouseButton::mbLeft);
    case WM_RBUTTONDOWN:
        return OnButtonDown(TMouseButton::mbRight);
    case WM_MBUTTONDOWN:
        return OnButtonDown(TMouseButton::mbMiddle);
    case WM_POINTERDOWN:
    case WM_POINTERUPDATE:
    case WM_POINTERUP:
    case WM_POINTERCAPTURECHANGED:
        return OnPointer(Message, W, L);
    case WM_COMMAND:
        return OnCommand(LOWORD(W), HIWORD(W));
    case WM_DRAWITEM:
        return OnDrawItem(W, L);
    case WM_SETCURSOR:
        return OnSetCursor(W, L);
    case WM_SYSCOMMAND:
        return OnSysCommand(W, L);
    case WM_GETMINMAXINFO:
        return OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(L));
    case WM_DPICHANGED:
        return OnDpiChanged(HIWORD(W), *reinterpret_cast<const RECT*>(L));
    default:
        return DefWindowProcW(Window, Message, W, L);
    }
}

LRESULT TKladusForm::OnCreate() {
    FormCreate();
    return 0;
}

LRESULT TKladusForm::OnDestroy() {
    FormDestroy();
    return 0;
}

LRESULT TKladusForm::OnNcDestroy() {
    SetWindowLongPtrW(Window, GWLP_USERDATA, 0);
    Window = nullptr;
    return 0;
}

LRESULT TKladusForm::OnActivate(WPARAM W, LPARAM L) {
    // The confinement belongs to the active window: on Windows a clip outlives the window that
    // set it, so a window the user has left lifts it.
    if (LOWORD(W) == WA_INACTIVE)
        ReleasePointer();
    else
        FormActivate();
    // The system gives the window the keyboard focus.
    return DefWindowProcW(Window, WM_ACTIVATE, W, L);
}

LRESULT TKladusForm::OnSetFocus(WPARAM W, LPARAM L) {
    Accessibility.Focused();
    return DefWindowProcW(Window, WM_SETFOCUS, W, L);
}

LRESULT TKladusForm::OnGetObject(WPARAM W, LPARAM L) {
    LRESULT object = 0;
    if (Accessibility.AnswerGetObject(W, L, object)) return object;
    return DefWindowProcW(Window, WM_GETOBJECT, W, L);
}

LRESULT TKladusForm::OnMouseActivate(WPARAM W, LPARAM L) {
    PostMessageW(Window, ConfirmConfinement, 0, 0);
    return DefWindowProcW(Window, WM_MOUSEACTIVATE, W, L);
}

LRESULT TKladusForm::OnConfirmConfinement() {
    if (GetForegroundWindow() == Window) ClipCursor(&Confined);
    return 0;
}

LRESULT TKladusForm::OnEraseBkgnd(HDC Dc) {
    // The frame covers all but the right column and the bottom row; erasing under it would
    // flash the window colour through every repaint.
    RECT client;
    GetClientRect(Window, &client);
    const int f = Surface.Factor();
    const int saved = SaveDC(Dc);
    ExcludeClipRect(Dc, 0, 0, Core.Game().Width() * f, Core.Game().Height() * f);
    FillRect(Dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    RestoreDC(Dc, saved);
    return 1;
}

LRESULT TKladusForm::OnPaint() {
    PAINTSTRUCT paint;
    Surface.BeginPaint(BeginPaint(Window, &paint));
    Core.FormPaint();
    Surface.EndPaint();
    EndPaint(Window, &paint);
    return 0;
}

LRESULT TKladusForm::OnKeyDown(std::uint16_t Key) {
    Core.FormKeyDown(Key);
    return 0;
}

LRESULT TKladusForm::OnMouseMove(int X, int Y) {
    Core.FormMouseMove(X / Surface.Factor(), Y / Surface.Factor());
    return 0;
}

LRESULT TKladusForm::OnButtonDown(TMouseButton Button) {
    Core.FormMouseDown(Button);
    return 0;
}

LRESULT TKladusForm::OnCommand(WORD Id, WORD Code) {
    if (Id == IDC_SETUPBTN && Code == BN_CLICKED) SetupBtnClick();
    return 0;
}

LRESULT TKladusForm::OnDrawItem(WPARAM W, LPARAM L) {
    if (W != IDC_SETUPBTN) return DefWindowProcW(Window, WM_DRAWITEM, W, L);
    DrawBitBtn(*reinterpret_cast<const DRAWITEMSTRUCT*>(L), SetupLook, Surface.Factor());
    return TRUE;
}

LRESULT TKladusForm::OnSetCursor(WPARAM W, LPARAM L) {
    // A disabled button gets no pointer messages: the window shows the button's hand for it.
    if (!OverSetupBtn()) return DefWindowProcW(Window, WM_SETCURSOR, W, L);
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
}

LRESULT TKladusForm::OnSysCommand(WPARAM W, LPARAM L) {
    // The window has one size, whatever asks for another.
    if ((W & 0xFFF0) == SC_MAXIMIZE || (W & 0xFFF0) == SC_SIZE) return 0;
    return DefWindowProcW(Window, WM_SYSCOMMAND, W, L);
}

LRESULT TKladusForm::OnGetMinMaxInfo(MINMAXINFO& Limits) const {
    // The window has one size, even where it is larger than the screen: left alone, the system
    // would cut it to the screen's height.
    if (Outer.Width > 0)
        Limits.ptMaxSize = Limits.ptMaxTrackSize =
            Limits.ptMinTrackSize = {Outer.Width, Outer.Height};
    return 0;
}

LRESULT TKladusForm::OnDpiChanged(UINT Dpi, const RECT& Suggested) {
    // Moved to a screen of another density: the factor that fits that screen's work area, near
    // the place the system suggests and inside that area.
    const TArea work = WorkAreaOf(MonitorFromRect(&Suggested, MONITOR_DEFAULTTONEAREST));
    FitTo(Dpi, work);
    const TPlace at = KeptInside({Suggested.left, Suggested.top}, Outer, work);
    SetWindowPos(Window, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return 0;
}

void TKladusForm::FormCreate() {
    Surface.Attach(Window, [this] {
        if (Core.FrameArrived()) Accessibility.Tell();
    });
    FSetupBtn = CreateWindowExW(
        0, L"BUTTON", Button::Text,
        WS_CHILD | WS_VISIBLE | (Button::Enabled ? 0 : WS_DISABLED) | BS_OWNERDRAW, 0, 0, 0, 0,
        Window, reinterpret_cast<HMENU>(IDC_SETUPBTN), GetModuleHandleW(nullptr), nullptr);
    Accessibility.Attach(Window, FSetupBtn, Surface);
    const TArea work = WorkAreaOf(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY));
    FitTo(GetDpiForWindow(Window), work);
    CentreOnScreen(Window);
    Core.Start();
}

void TKladusForm::FormDestroy() {
    Accessibility.Detach();
    ReleasePointer();
    ForgetWindowFactor(Window);
    Core.Stop();
    PostQuitMessage(0);
}

void TKladusForm::FormActivate() {
    RECT outer;
    GetWindowRect(Window, &outer);
    Confined = RectOf(outer);
    ClipCursor(&Confined);
}

void TKladusForm::ReleasePointer() {
    ClipCursor(nullptr);
}

LRESULT TKladusForm::OnPointer(UINT Message, WPARAM W, LPARAM L) {
    // A lost capture ends whichever pointer had it: the rule knows whether that one played.
    POINTER_INPUT_TYPE type = PT_POINTER;
    const bool finger = Message == WM_POINTERCAPTURECHANGED ||
                        (GetPointerType(GET_POINTERID_WPARAM(W), &type) && type == PT_TOUCH);
    if (!finger) return DefWindowProcW(Window, Message, W, L);
    // Taken here, a finger's messages are made into no mouse messages.
    FingerMessage(Message, W, L);
    return 0;
}

void TKladusForm::FingerMessage(UINT Message, WPARAM W, LPARAM L) {
    const int id = GET_POINTERID_WPARAM(W);
    if (Message == WM_POINTERCAPTURECHANGED || IS_POINTER_CANCELED_WPARAM(W)) {
        Core.FormTouch(TFingerPhase::Taken, TTouch{id}, 1);
        return;
    }
    // The rule's pixels are the desktop's, 1/96 inch, whatever the screen's density and the
    // factor the window is drawn at.
    POINT at{GET_X_LPARAM(L), GET_Y_LPARAM(L)};
    ScreenToClient(Window, &at);
    const UINT dpi = GetDpiForWindow(Window);
    const double scale = dpi > 0 ? 96.0 / dpi : 1.0;
    // When the finger did it, not when the message was handled: milliseconds that Windows hands
    // out signed, read unsigned so that they climb past 24.8 days of uptime.
    const auto ms = static_cast<double>(static_cast<DWORD>(GetMessageTime()));
    const TTouch finger{id, at.x * scale, at.y * scale, ms};
    const double unit = Surface.Factor() * scale;
    if (Message == WM_POINTERDOWN) Core.FormTouch(TFingerPhase::Down, finger, unit);
    if (Message == WM_POINTERUPDATE) Core.FormTouch(TFingerPhase::Moved, finger, unit);
    if (Message == WM_POINTERUP) Core.FormTouch(TFingerPhase::Lifted, finger, unit);
}

void TKladusForm::SetupBtnClick() {
    if (SetupForm) SetupForm->ShowModal();
}

bool TKladusForm::OverSetupBtn() const {
    POINT at;
    RECT button;
    GetCursorPos(&at);
    GetWindowRect(FSetupBtn, &button);
    return PtInRect(&button, at);
}

void TKladusForm::FitTo(UINT Dpi, const TArea& WorkArea) {
    // The client area holds the frame and one column and row of the window colour; the caption
    // and borders are the ones the system draws the window with (on Windows already of the new
    // density when it tells of one), whatever the factor.
    const UINT frameDpi = GetDpiForWindow(Window);
    const auto outerAt = [&](int f) {
        RECT outer{0, 0, FrameLayout::WindowWidth * f, FrameLayout::WindowHeight * f};
        AdjustWindowRectExForDpi(&outer, Style, FALSE, ExStyle, frameDpi);
        return TExtent{outer.right - outer.left, outer.bottom - outer.top};
    };
    const int f = FittingFactor(DesktopFactor(Dpi), WorkArea, outerAt);
    Surface.SetFactor(f);
    SetWindowFactor(Window, f);
    HFONT former = Font;
    Font = CreateWindowFont(Dpi, f);
    SendMessageW(FSetupBtn, WM_SETFONT, reinterpret_cast<WPARAM>(Font), FALSE);
    if (former) DeleteObject(former);

    Outer = outerAt(f);
    SetWindowPos(Window, nullptr, 0, 0, Outer.Width, Outer.Height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceSetupBtn();
    InvalidateRect(Window, nullptr, TRUE);
}

void TKladusForm::PlaceSetupBtn() {
    // Anchored to the right and bottom edges of the client area.
    RECT client;
    GetClientRect(Window, &client);
    const int f = Surface.Factor();
    SetWindowPos(FSetupBtn, nullptr, client.right - (Button::RightMargin + Button::Width) * f,
                 client.bottom - (Button::BottomMargin + Button::Height) * f, Button::Width * f,
                 Button::Height * f, SWP_NOZORDER | SWP_NOACTIVATE);
}
