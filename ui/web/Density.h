#pragma once

#include <algorithm>
#include <cmath>

// Screen pixels to a frame pixel: the whole part of the device pixel ratio (at least 1), or less
// where the window would not fit in the viewport at that; never less than 1, so that every frame
// pixel is a whole block of screen pixels. The viewport and the window are in CSS pixels.
inline int FactorOf(double DevicePixelRatio, double ViewportWidth, double ViewportHeight,
                    int WindowWidth, int WindowHeight) {
    int factor = std::max(1, static_cast<int>(std::floor(DevicePixelRatio + 1e-9)));
    while (factor > 1 && (WindowWidth * factor / DevicePixelRatio > ViewportWidth + 1e-9 ||
                          WindowHeight * factor / DevicePixelRatio > ViewportHeight + 1e-9))
        --factor;
    return factor;
}
