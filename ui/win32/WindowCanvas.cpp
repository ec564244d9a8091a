#include "WindowCanvas.h"

#include "Device.h"

void TWindowCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (PaintDc) {
        CopyTo(PaintDc, X, Y, Graphic);
    } else if (Window) {
        HDC dc = GetDC(Window);
        CopyTo(dc, X, Y, Graphic);
        ReleaseDC(Window, dc);
        // Out of a paint message nothing else pushes the copy out of GDI's batch of calls.
        GdiFlush();
    }
    if (FrameArrived) FrameArrived();
}

void TWindowCanvas::CopyTo(HDC Dc, int X, int Y, const TBitmap& Graphic) const {
    HDC source = DcOf(Graphic);
    if (FFactor == 1) {
        BitBlt(Dc, X, Y, Graphic.Width(), Graphic.Height(), source, 0, 0, SRCCOPY);
        return;
    }
    // Whole blocks, no blend between neighbours.
    SetStretchBltMode(Dc, COLORONCOLOR);
    StretchBlt(Dc, X * FFactor, Y * FFactor, Graphic.Width() * FFactor, Graphic.Height() * FFactor,
               source, 0, 0, Graphic.Width(), Graphic.Height(), SRCCOPY);
}
