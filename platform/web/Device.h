#pragma once

#include "Graphics.h"

#include <cstdint>
#include <string>
#include <vector>

// In the browser a canvas draws into 32-bit pixels in the program's own memory, laid out as the
// page's image data takes them (red in the lowest byte), so that a frame goes to the screen as it
// is, with no conversion.
struct TCanvas::TDevice {
    TDevice(int Width, int Height);
    ~TDevice();
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    // A text as drawn once with a font and brush, stamped wherever a frame writes it again: its
    // pixels, 0 where neither ink nor box is, with a margin for glyphs that reach outside their
    // cell.
    struct TStamp {
        TFont Font;
        TBrush Brush;
        std::string Text;
        int Width = 0, Height = 0;
        std::vector<std::uint32_t> Pixels;
    };

    int Width, Height;
    std::vector<std::uint32_t> Pixels;
    // A frame writes the same few texts again and again; rasterising them each time would cost
    // more than the rest of the frame.
    std::vector<TStamp> Stamps;
    // For each row, whether it equals the row above: a batch of copies repeats such a row from
    // the frame's row above instead of copying each piece of it again. Made when first asked for
    // after a change.
    std::vector<std::uint8_t> LikeAbove;
    bool LikeAboveKnown = false;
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
