#pragma once

#include "Gdi.h"

// A push button with a picture beside its caption, drawn by its owner in the system's own button
// look: the picture holds Count glyphs side by side, the first for the normal look and the second
// for the disabled one; fuchsia is transparent. Glyph and caption are centred together, Spacing
// pixels apart; Scale multiplies glyph and spacing on a screen of higher density.
struct TBitBtnLook {
    HBITMAP Glyphs = nullptr;
    int Count = 1;
    int Spacing = 4;
};

void DrawBitBtn(const DRAWITEMSTRUCT& Item, const TBitBtnLook& Look, int Scale);
