#pragma once

#include "Gdi.h"
#include "Graphics.h"

#include <cstdint>
#include <utility>
#include <vector>

// On Windows a canvas draws through a device context: a bitmap's is a memory context holding a
// DIB section of 32 bits a pixel. A busy frame, 225 cell copies, is drawn 2.6 times as fast
// between such images as between images of 16 colours, whose pixels share bytes (the frame
// benchmark under Wine). Only the 16 standard colours are drawn into it, text without
// antialiasing.
struct TCanvas::TDevice {
    // A memory context with a new image of Width x Height.
    TDevice(int Width, int Height);
    ~TDevice();
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    HPEN PenOf(TColor Color);
    HBRUSH BrushOf(TColor Color);
    HFONT FontOf(const TFont& Font);

    HDC Dc;
    HBITMAP Image = nullptr;
    // The image's pixels, 0x00RRGGBB, top row first.
    std::uint32_t* Bits = nullptr;

private:
    HGDIOBJ FormerImage = nullptr;
    // Pens, brushes and fonts, made once each: a frame asks for the same few hundreds of times.
    std::vector<std::pair<TColor, HPEN>> Pens;
    std::vector<std::pair<TColor, HBRUSH>> Brushes;
    std::vector<std::pair<TFont, HFONT>> Fonts;
};

// The colour a window sees for a standard colour: COLORREF is 0x00BBGGRR.
constexpr COLORREF ColorRefOf(TColor Color) {
    return RGB((Color >> 16) & 0xFF, (Color >> 8) & 0xFF, Color & 0xFF);
}
