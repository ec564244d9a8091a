#pragma once

#include "Gdi.h"
#include "Raster.h"

#include <cstdint>

// On Windows the raster's pixels are a DIB section's of 32 bits, 0x00RRGGBB, held by a memory
// context: the raster writes them itself, since each GDI call costs Wine about 0.6 us and a frame
// would make some 230 of them; GDI draws only each new text and copies the frame to a window.
struct TCanvas::TDevice {
    TDevice(int Width, int Height);
    ~TDevice();

    HDC Dc;
    HBITMAP Image; // none if GDI could not make it: then the raster has no pixels
    TRaster Raster;

private:
    HGDIOBJ FormerImage = nullptr;
};

// The pixel GDI writes for a standard colour in an image of 32 bits.
constexpr std::uint32_t PixelOf(TColor Color) {
    return Color & 0xFFFFFF;
}
// The fourth byte is GDI's: WHITENESS sets it too.
constexpr TColor ColorOf(std::uint32_t Pixel) {
    return Pixel & 0xFFFFFF;
}

// The colour a window sees for a standard colour: COLORREF is 0x00BBGGRR.
constexpr COLORREF ColorRefOf(TColor Color) {
    return RGB((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF);
}

// The memory context that holds Bitmap's image, everything drawn into it, for copies onto a window.
HDC DcOf(const TBitmap& Bitmap);

// The font GDI draws a TFont in, made once for the program.
HFONT FontOf(const TFont& Font);
