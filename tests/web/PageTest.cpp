#include "Density.h"
#include "GameAccessible.h"

#include <gtest/gtest.h>

namespace {

struct TFit {
    const char* Name;
    double Ratio, Width, Height;
    int Factor;
};

class Fit : public ::testing::TestWithParam<TFit> {};

// The largest whole factor of the ratio at which the 377 x 502 window fits, and never below 1.
TEST_P(Fit, TakesTheLargestWholeFactorThatFits) {
    const TFit& fit = GetParam();
    EXPECT_EQ(FactorOf(fit.Ratio, fit.Width, fit.Height, 377, 502), fit.Factor);
}

INSTANTIATE_TEST_SUITE_P(
    Page, Fit,
    ::testing::Values(TFit{"One", 1, 1920, 1080, 1}, TFit{"OneAndAHalf", 1.5, 1280, 720, 1},
                      TFit{"Two", 2, 800, 700, 2}, TFit{"Three", 3, 800, 700, 3},
                      TFit{"TwoTooSmall", 2, 300, 400, 1}, TFit{"ThreeTooSmall", 3, 300, 400, 2},
                      TFit{"ExactlyFits", 2, 377, 502, 2}, TFit{"OnePixelShort", 2, 376, 502, 1},
                      TFit{"NothingFits", 1, 100, 100, 1}, TFit{"BelowOne", 0.75, 1920, 1080, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// A canvas spans whole CSS pixels at its factor, so that the browser need not stretch it.
TEST(Page, CanvasSpansWholeCssPixels) {
    for (double ratio : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0, 4.0})
        for (int factor = 1; factor <= static_cast<int>(ratio); ++factor)
            for (int pixels : {377, 502}) {
                const int whole = WholeCssPixels(pixels, ratio, factor);
                const double css = whole * factor / ratio;
                EXPECT_GE(whole, pixels);
                EXPECT_LT(whole, pixels + 8) << ratio;
                EXPECT_NEAR(css, std::round(css), 1e-9) << ratio << " " << factor << " " << pixels;
            }
    EXPECT_EQ(WholeCssPixels(377, 1, 1), 377);
    EXPECT_EQ(WholeCssPixels(377, 2, 2), 377);
    EXPECT_EQ(WholeCssPixels(377, 2, 1), 378);
    EXPECT_EQ(WholeCssPixels(502, 3, 2), 504);
}

} // namespace
