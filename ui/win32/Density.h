#pragma once

#include "Gdi.h"

// The whole factor a frame pixel is drawn at for a screen's dots per inch, rounded as the Linux
// build rounds the desktop's scale: 125 % to 1, 150 % and 175 % to 2.
inline int FactorOf(UINT Dpi) {
    const int factor = static_cast<int>((Dpi + 48) / 96);
    return factor < 1 ? 1 : factor;
}

// The windows' font, "MS Sans Serif" 8 points, at a screen's dots per inch; with Cyrillic letters,
// which its texts are written in, whatever the system's own code page. That face holds bitmaps
// for a few sizes alone; where the window is scaled, Tahoma stands in, the outline face of
// Windows' own dialogs, within two pixels of its widths in every text of the windows, and one
// that Wine ships too.
inline HFONT CreateWindowFont(UINT Dpi) {
    return CreateFontW(-MulDiv(8, static_cast<int>(Dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                       FALSE, RUSSIAN_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, DEFAULT_PITCH,
                       FactorOf(Dpi) > 1 ? L"Tahoma" : L"MS Sans Serif");
}
