#pragma once

#include "Gdi.h"

#include <string>

// Runs the thread's message loop until no message waits, as the program's loop would meanwhile.
inline void HandlePendingMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// A window's text as the system holds it, in UTF-8 as the sources write texts.
inline std::string TextOf(HWND Window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
    std::string utf8(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.c_str(),
                                                             static_cast<int>(text.size()), nullptr,
                                                             0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), utf8.data(),
                        static_cast<int>(utf8.size()), nullptr, nullptr);
    return utf8;
}

// A control's rectangle in its parent's client coordinates.
inline RECT PlaceOf(HWND Control) {
    RECT place;
    GetWindowRect(Control, &place);
    MapWindowPoints(nullptr, GetParent(Control), reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The colour a window shows at a point of its client area, read from the screen.
inline COLORREF ShownAt(HWND Window, int X, int Y) {
    HDC dc = GetDC(Window);
    const COLORREF colour = GetPixel(dc, X, Y);
    ReleaseDC(Window, dc);
    return colour;
}
