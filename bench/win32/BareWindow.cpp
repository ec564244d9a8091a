// The least a Windows program does to show a 377 x 502 picture with one line in each face the
// game's first frame uses, and to show a changed picture at once on each key press: the floor for
// start-up time, memory, idle CPU and the time from a key to the screen, under Wine.
#include "Gdi.h"

namespace {

bool Lit = false;

HFONT Face(const wchar_t* Name, int Height, int Weight) {
    return CreateFontW(-Height, 0, 0, 0, Weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                       DEFAULT_PITCH, Name);
}

// The game's faces as the game draws them: the side panel's, and the window's own.
void Compose(HDC Dc) {
    static HFONT panel = Face(L"Tahoma", 16, FW_BOLD);
    static HFONT window = Face(L"MS Sans Serif", 11, FW_NORMAL);
    RECT all{0, 0, 377, 502};
    HBRUSH fill = CreateSolidBrush(Lit ? RGB(0, 255, 0) : RGB(0, 255, 255));
    FillRect(Dc, &all, fill);
    DeleteObject(fill);
    SetBkMode(Dc, TRANSPARENT);
    HGDIOBJ former = SelectObject(Dc, panel);
    TextOutW(Dc, 256, 184, L"Score: 0", 8);
    SelectObject(Dc, window);
    TextOutW(Dc, 290, 478, L"Bare", 4);
    SelectObject(Dc, former);
}

LRESULT CALLBACK Procedure(HWND Window, UINT Message, WPARAM W, LPARAM L) {
    switch (Message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        Compose(BeginPaint(Window, &paint));
        EndPaint(Window, &paint);
        return 0;
    }
    case WM_KEYDOWN: {
        // On screen at once, as the game shows every frame.
        Lit = !Lit;
        HDC dc = GetDC(Window);
        Compose(dc);
        ReleaseDC(Window, dc);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(Window, Message, W, L);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE Instance, HINSTANCE, LPSTR, int Show) {
    WNDCLASSW bareClass{};
    bareClass.lpfnWndProc = Procedure;
    bareClass.hInstance = Instance;
    bareClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    bareClass.lpszClassName = L"BareWindow";
    RegisterClassW(&bareClass);
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT outer{0, 0, 377, 502};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND window = CreateWindowExW(0, L"BareWindow", L"bare window", style, CW_USEDEFAULT,
                                  CW_USEDEFAULT, outer.right - outer.left, outer.bottom - outer.top,
                                  nullptr, nullptr, Instance, nullptr);
    ShowWindow(window, Show);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
