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

// A device pixel ratio as a fraction Device / Css in its lowest terms, Css up to 8 (1, 1.25,
// 1.5, 1.75, 2, 2.625, 3, ...): Css CSS pixels span Device whole device pixels. {0, 0} for any
// other ratio.
struct TRatio {
    int Device = 0, Css = 0;
};
inline TRatio RatioAsFraction(double DevicePixelRatio) {
    for (int q = 1; q <= 8; ++q) {
        const double p = DevicePixelRatio * q;
        if (p < 1 || p > 1e6 || std::abs(p - std::round(p)) > 1e-6) continue;
        return {static_cast<int>(std::round(p)), q};
    }
    return {};
}

// The browser lays boxes out on whole CSS pixels: a canvas of Pixels at Factor screen pixels each
// must span a whole number of them, or the browser stretches it by a row or a column. The
// smallest count of canvas pixels at or above Pixels that does, for a ratio RatioAsFraction
// knows; Pixels itself for any other ratio.
inline int WholeCssPixels(int Pixels, double DevicePixelRatio, int Factor) {
    const TRatio ratio = RatioAsFraction(DevicePixelRatio);
    if (!ratio.Css) return Pixels;
    // Pixels * Factor * q / p CSS pixels: whole for multiples of p / gcd(Factor * q, p).
    int a = Factor * ratio.Css, b = ratio.Device;
    while (a) {
        const int r = b % a;
        b = a;
        a = r;
    }
    const int step = ratio.Device / b;
    return (Pixels + step - 1) / step * step;
}

// The device pixels wholly inside a rectangle of CSS pixels (a viewport less its insets), in
// device pixels from the viewport's corner, on whole CSS pixels that are whole device pixels
// too: from one whole count of device pixels to the next that RatioAsFraction finds, or from
// one device pixel to the next at any other ratio. A box laid out there is shown on the device
// pixels it was meant for, whether the browser lays boxes out on CSS pixels or device pixels.
inline TArea DeviceArea(double DevicePixelRatio, double Left, double Top, double Width,
                        double Height) {
    const int step = std::max(1, RatioAsFraction(DevicePixelRatio).Device);
    const auto device = [DevicePixelRatio, step](double Css, bool Up) {
        const double at = Css * DevicePixelRatio / step;
        const double whole = Up ? std::ceil(at - 1e-6) : std::floor(at + 1e-6);
        return static_cast<int>(std::max(-1e9, std::min(whole, 1e9 / step))) * step;
    };
    const int left = device(Left, true), top = device(Top, true);
    return {left, top, std::max(0, device(Left + Width, false) - left),
            std::max(0, device(Top + Height, false) - top)};
}
