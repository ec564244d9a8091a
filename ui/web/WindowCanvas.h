#pragma once

#include "Graphics.h"

#include <functional>
#include <utility>

// The drawing surface the page lends the engine: its canvas, whose pixels are the frame's, one for
// one (the page scales the canvas by a whole factor). A frame copied to it is on the canvas at
// once, and the browser shows it at its next paint, so a drop, which pauses after each row, is
// seen row by row.
class TWindowCanvas final : public TCanvas {
public:
    // Told of each frame after it has been copied.
    explicit TWindowCanvas(std::function<void()> AArrived) : Arrived(std::move(AArrived)) {}

    void Draw(int X, int Y, const TBitmap& Graphic) override;

private:
    std::function<void()> Arrived;
};
