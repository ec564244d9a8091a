#pragma once

#include "Raster.h"

#include <QImage>
#include <cstdint>

// On Qt the raster's pixels are an image's of Format_RGB32, 0xFFRRGGBB, shown as they are.
struct TCanvas::TDevice {
    TDevice(int Width, int Height);

    TRaster Raster;
    // Over the raster's memory, at 96 dots per inch.
    QImage Image;
};

constexpr std::uint32_t PixelOf(TColor Color) {
    return 0xFF000000u | Color;
}
constexpr TColor ColorOf(std::uint32_t Pixel) {
    return Pixel & 0xFFFFFF;
}

// The pixels of Bitmap, for a window that shows them.
const QImage& ImageOf(const TBitmap& Bitmap);
