#pragma once

#include "Gdi.h"
#include "Graphics.h"

#include <functional>

// The drawing surface a window lends the engine: its own device context, so a frame copied outside
// a paint message is on screen at once and a drop is seen row by row. Inside the paint message it
// draws through that message's context instead. Every frame pixel is a block of Factor x Factor
// screen pixels. FrameArrived hears of every frame drawn.
class TWindowCanvas final : public TCanvas {
public:
    void Attach(HWND AWindow, std::function<void()> AFrameArrived = {}) {
        Window = AWindow;
        FrameArrived = std::move(AFrameArrived);
    }
    void SetFactor(int Value) { FFactor = Value; }
    int Factor() const { return FFactor; }

    void Draw(int X, int Y, const TBitmap& Graphic) override;

    void BeginPaint(HDC Dc) { PaintDc = Dc; }
    void EndPaint() { PaintDc = nullptr; }

private:
    void CopyTo(HDC Dc, int X, int Y, const TBitmap& Graphic) const;

    HWND Window = nullptr;
    std::function<void()> FrameArrived;
    HDC PaintDc = nullptr;
    int FFactor = 1;
};
