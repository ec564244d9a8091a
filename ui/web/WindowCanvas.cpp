/*
 * Hands each frame to the page's script, unchanged at scale 1 and otherwise blown up into Blocks
 * first, then tells the listener.
 */
#include "WindowCanvas.h"

#include "Device.h"

// The page's own script (WindowCanvas.js).
extern "C" void kladus_put_frame(const void* Pixels, int Width, int Height, int X, int Y);

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (Scale == 1) {
        kladus_put_frame(PixelsOf(Graphic), Graphic.Width(), Graphic.Height(), X, Y);
    } else {
        Blow(PixelsOf(Graphic), Graphic.Width(), Graphic.Height(), X, Y, Scale, Blocks);
        kladus_put_frame(Blocks.Pixels.data(), Blocks.Width, Blocks.Height, Blocks.X, Blocks.Y);
    }
    // Calling an empty std::function would throw.
    if (Arrived) Arrived();
}
