#pragma once

#include "Raster.h"

#include <cstdint>

// In the browser the raster's pixels are laid out as the page's image data takes them (red in the
// lowest byte), so that a frame goes to the screen as it is, with no conversion.
struct TCanvas::TDevice {
    TDevice(int Width, int Height) : Raster(Width, Height) {}

    TRaster Raster;
};

// A colour as a pixel of the image data, and back.
constexpr std::uint32_t PixelOf(TColor Color) {
    return 0xFF000000u | (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF);
}
constexpr TColor ColorOf(std::uint32_t Pixel) {
    return (Pixel & 0xFF) << 16 | (Pixel & 0xFF00) | (Pixel >> 16 & 0xFF);
}

// The pixels of Bitmap, for the page that shows them.
const std::uint32_t* PixelsOf(const TBitmap& Bitmap);
