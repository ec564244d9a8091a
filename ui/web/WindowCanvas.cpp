#include "WindowCanvas.h"

#include "Device.h"

// The page's own script (WindowCanvas.js).
extern "C" void kladus_put_frame(const void* Pixels, int Width, int Height, int X, int Y);

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    kladus_put_frame(PixelsOf(Graphic), Graphic.Width(), Graphic.Height(), X, Y);
    if (Arrived) Arrived();
}
