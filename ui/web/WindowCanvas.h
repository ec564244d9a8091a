#pragma once

#include "Blocks.h"
#include "Graphics.h"

#include <functional>
#include <utility>

// The drawing surface the page lends the engine: its canvas, whose pixels are the frame's, one for
// one (on a desktop, where the page scales the canvas by a whole factor), or the screen's device
// pixels, each frame pixel a block of them (on a phone or a tablet). A frame copied to it is on the
// canvas at once, and the browser shows it at its next paint, so a drop, which pauses after each
// row, is seen row by row.
class TWindowCanvas final : public TCanvas {
public:
    // Told of each frame after it has been copied.
    explicit TWindowCanvas(std::function<void()> AArrived) : Arrived(std::move(AArrived)) {}

    void Draw(int X, int Y, const TBitmap& Graphic) override;
    // Canvas pixels a frame pixel from the next frame on: 1, or a device pixel's share of the
    // frame pixel's size on the screen.
    void DrawAt(double Scale) { this->Scale = Scale; }

private:
    std::function<void()> Arrived;
    double Scale = 1;
    TBlocks Blocks; // the last frame blown up, its memory kept for the next
};
