#pragma once

#include "WindowFit.h"

#include <algorithm>
#include <cmath>

// Screen pixels to a frame pixel: the browser's factor of the device pixel ratio, or less where
// the window would not fit in the viewport at that; never less than 1, so that every frame pixel
// is a whole block of screen pixels. The viewport and the window are in CSS pixels; they are
// compared in the device pixels the viewport wholly spans.
inline int FactorOf(double DevicePixelRatio, double ViewportWidth, double ViewportHeight,
                    int WindowWidth, int WindowHeight) {
    const auto devicePixels = [DevicePixelRatio](double Css) {
        return static_cast<int>(std::min(std::floor((Css + 1e-9) * DevicePixelRatio), 1e9));
    };
    const TArea viewport{0, 0, devicePixels(ViewportWidth), devicePixels(ViewportHeight)};
    const auto extent = [&](int f) { return TExtent{WindowWidth * f, WindowHeight * f}; };
    return FittingFactor(DevicePixelFactor(DevicePixelRatio), viewport, extent);
}

// The browser lays boxes out on whole CSS pixels: a canvas of Pixels at Factor screen pixels each
// must span a whole number of them, or the browser stretches it by a row or a column. The
// smallest count of canvas pixels at or above Pixels that does, for a ratio that is a fraction
// with a denominator up to 8 (1, 1.25, 1.5, 2, 3, ...); Pixels itself for any other ratio.
inline int WholeCssPixels(int Pixels, double DevicePixelRatio, int Factor) {
    for (int q = 1; q <= 8; ++q) {
        const double p = DevicePixelRatio * q;
        if (std::abs(p - std::round(p)) > 1e-6) continue;
        // Pixels * Factor * q / p CSS pixels: whole for multiples of p / gcd(Factor * q, p).
        int a = Factor * q, b = static_cast<int>(std::round(p));
        const int whole = b;
        while (a) {
            const int r = b % a;
            b = a;
            a = r;
        }
        const int step = whole / b;
        return (Pixels + step - 1) / step * step;
    }
    return Pixels;
}
