#pragma once

#include "Gdi.h"
#include "WindowFit.h"

// The whole factor a frame pixel is drawn at for a screen's dots per inch, as every desktop's
// scale is rounded: 125 % to 1, 150 % and 175 % to 2. A window that would not fit its screen at
// that factor takes a smaller one.
inline int DesktopFactor(UINT Dpi) {
    return WholeFactor(Dpi / 96.0);
}

// The factor the game window is drawn at, kept with the window until it forgets it on its
// destruction, so that the settings window it owns draws at the same.
constexpr wchar_t WindowFactorProperty[] = L"Kladus.Factor";
inline void SetWindowFactor(HWND Window, int Factor) {
    SetPropW(Window, WindowFactorProperty, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(Factor)));
}
inline void ForgetWindowFactor(HWND Window) {
    RemovePropW(Window, WindowFactorProperty);
}
inline int WindowFactor(HWND Window) {
    const auto kept = reinterpret_cast<INT_PTR>(GetPropW(Window, WindowFactorProperty));
    return kept > 0 ? static_cast<int>(kept) : DesktopFactor(GetDpiForWindow(Window));
}

// The windows' font, "MS Sans Serif" 8 points, for a screen's dots per inch and the factor the
// window is drawn at; with Cyrillic letters, which its texts are written in, whatever the system's
// own code page. At the factor of the screen's density it is of that density; at a smaller one,
// taken where the window would not fit, of the factor's. That face holds bitmaps for a few sizes
// alone; where the window is scaled, Tahoma stands in, the outline face of Windows' own dialogs,
// within two pixels of its widths in every text of the windows, and one that Wine ships too.
inline HFONT CreateWindowFont(UINT Dpi, int Factor) {
    const int dpi = Factor == DesktopFactor(Dpi) ? static_cast<int>(Dpi) : 96 * Factor;
    return CreateFontW(-MulDiv(8, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH, Factor > 1 ? L"Tahoma" : L"MS Sans Serif");
}
