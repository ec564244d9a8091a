#pragma once

#include "Graphics.h"

#include <QImage>
#include <vector>

// On Qt a canvas draws into an image of 32-bit pixels, so that copies between images are plain
// memory moves.
struct TCanvas::TDevice {
    TDevice(int Width, int Height);

    // A text as drawn once with a font and brush, stamped wherever a frame writes it again: its
    // pixels, transparent where neither ink nor box is, with a margin for glyphs that reach
    // outside their cell.
    struct TStamp {
        TFont Font;
        TBrush Brush;
        std::string Text;
        QImage Picture;
    };

    QImage Image;
    // A frame writes the same few texts again and again; shaping them each time would cost more
    // than the rest of the frame.
    std::vector<TStamp> Stamps;
};

// The pixels of Bitmap, for a window that shows them.
const QImage& ImageOf(const TBitmap& Bitmap);
