#pragma once

#include "Graphics.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A text as a system drew it once with a font and brush: the pixels it wrote, in runs along rows,
// placed from the text's top-left. Glyphs alone for a clear brush, the box as well for a solid one.
struct TStamp {
    struct TRun {
        int Column, Row, Length;
        std::size_t First; // into Pixels
    };
    std::vector<TRun> Runs;
    std::vector<std::uint32_t> Pixels;

    // Keeps the pixels of a picture of Width x Height, rows Stride pixels apart, that are not
    // Ground; the text's top-left is at Left, Top in it.
    void Keep(const std::uint32_t* Picture, int Stride, int Width, int Height, std::uint32_t Ground,
              int Left, int Top);
};

// Draws a text the first time, as the system draws it: each system's folder defines it.
TStamp FirstDrawing(const TFont& Font, const TBrush& Brush, const std::string& Text);

// An image of 32-bit pixels, rows packed top row first, and every pixel operation of a frame over
// it. A pixel is in the system's own order (its PixelOf); the raster only moves them.
class TRaster {
public:
    // In memory of its own.
    TRaster(int Width, int Height);
    // In memory the system gives (none: an image with no pixels).
    TRaster(int Width, int Height, std::uint32_t* Pixels);
    ~TRaster();
    TRaster(const TRaster&) = delete;
    TRaster& operator=(const TRaster&) = delete;

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    // The pixels X1 to X2 and Y1 to Y2 take Pixel; what lies outside the image is left out.
    void Fill(int X1, int Y1, int X2, int Y2, std::uint32_t Pixel);
    void Put(int X, int Y, std::uint32_t Pixel) noexcept;
    // Copies the whole of Source with its top-left at X, Y.
    void Draw(int X, int Y, const TRaster& Source);
    // Writes Text with its top-left at X, Y, as the system drew it first with Font and Brush.
    void Write(int X, int Y, const TFont& Font, const TBrush& Brush, const std::string& Text);

    // The pixels as everything drawn so far left them, for whoever reads or shows them.
    std::uint32_t* Settled() const noexcept;
    std::uint32_t At(int X, int Y) const noexcept { return Settled()[Y * FWidth + X]; }

private:
    struct TKept {
        TFont Font;
        TBrush Brush;
        std::string Text;
        TStamp Stamp;
        unsigned long Used;
    };
    // Copies and fills wait in one batch (Raster.cpp), which writes them into FPixels.
    friend class TBatch;
    const TStamp& StampOf(const TFont& Font, const TBrush& Brush, const std::string& Text);
    const int* Repeats() const;

    std::vector<std::uint32_t> FMemory;
    int FWidth, FHeight;
    std::uint32_t* FPixels;
    // A frame writes the same few texts again and again; drawing them each time would cost more
    // than the rest of the frame.
    std::vector<TKept> FStamps;
    unsigned long FUses = 0;
    // For each row, how many rows from it on each equal the row above, for the batch of copies;
    // made when first asked for after a change.
    mutable std::vector<int> FRepeats;
    mutable bool FRepeatsKnown = false;
};
