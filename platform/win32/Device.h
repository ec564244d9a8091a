#pragma once

#include "Gdi.h"
#include "Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// On Windows a canvas draws through a device context: a bitmap's is a memory context holding a
// DIB section of 32 bits a pixel, a pixel a word, so that the layer can copy pixels itself. Only
// the 16 standard colours are drawn into it, text without antialiasing. Copies between these
// images, and texts drawn again, are memory moves: each GDI call costs Wine about 0.6 us, and a
// frame would make some 230 of them.
struct TCanvas::TDevice {
    // A memory context with a new image of Width x Height.
    TDevice(int Width, int Height);
    ~TDevice();
    TDevice(const TDevice&) = delete;
    TDevice& operator=(const TDevice&) = delete;

    HPEN PenOf(TColor Color);
    HBRUSH BrushOf(TColor Color);
    HFONT FontOf(const TFont& Font);

    // A text as TextOut drew it once with a font and brush at one place, stamped there while a
    // frame writes it again: the pixels it wrote, in runs along rows, offsets from the place.
    // Glyphs alone for a clear brush, the box as well for a solid one.
    struct TStamp {
        struct TRun {
            int Column, Row, Length;
            size_t First; // into Pixels
        };
        TFont Font;
        TBrush Brush;
        int X, Y;
        std::string Text;
        std::vector<TRun> Runs;
        std::vector<std::uint32_t> Pixels;
    };

    HDC Dc;
    HBITMAP Image = nullptr;
    int Width, Height;
    // The image's pixels, 0x00RRGGBB, top row first; none if GDI could not make the image.
    std::uint32_t* Bits = nullptr;
    // Whether GDI may still hold drawing into the image in its batch.
    bool Batched = false;
    // A frame writes the same few texts again and again, each at its own place.
    std::vector<TStamp> Stamps;
    // Where a new text is drawn a second time over a known ground, to see which pixels it writes.
    std::unique_ptr<TDevice> Scratch;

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
