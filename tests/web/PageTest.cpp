#include "Blocks.h"
#include "Density.h"
#include "GameAccessible.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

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

// Each frame pixel a solid block of the device pixels from its edge to the next, at whole and
// fractional scales, and a piece of the frame blown where the whole frame would put it.
TEST(Page, BlowsEachFramePixelIntoItsOwnSolidBlock) {
    const int width = 13, height = 9;
    std::vector<std::uint32_t> frame(width * height);
    for (int i = 0; i < width * height; ++i) frame[i] = 0xFF000000u | i;
    for (double scale : {1.0, 1.5, 1.75, 2.0, 2.625, 2.867, 3.0, 4.35}) {
        TBlocks whole;
        Blow(frame.data(), width, height, 0, 0, scale, whole);
        ASSERT_EQ(whole.Width, BlockEdge(width, scale));
        ASSERT_EQ(whole.Height, BlockEdge(height, scale));
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int dy = BlockEdge(y, scale); dy < BlockEdge(y + 1, scale); ++dy)
                    for (int dx = BlockEdge(x, scale); dx < BlockEdge(x + 1, scale); ++dx)
                        wrong += whole.Pixels[dy * whole.Width + dx] != frame[y * width + x];
        EXPECT_EQ(wrong, 0) << scale;

        // Rows 2 to 6 and columns 3 to 11 as a piece of their own.
        std::vector<std::uint32_t> part;
        for (int y = 2; y < 7; ++y)
            for (int x = 3; x < 12; ++x) part.push_back(frame[y * width + x]);
        TBlocks piece;
        Blow(part.data(), 9, 5, 3, 2, scale, piece);
        EXPECT_EQ(piece.X, BlockEdge(3, scale));
        EXPECT_EQ(piece.Y, BlockEdge(2, scale));
        for (int y = 0; y < piece.Height; ++y)
            for (int x = 0; x < piece.Width; ++x)
                wrong += piece.Pixels[y * piece.Width + x] !=
                         whole.Pixels[(piece.Y + y) * whole.Width + piece.X + x];
        EXPECT_EQ(wrong, 0) << scale;
    }
}

// The device pixels a viewport less its insets wholly spans, at fractional ratios and places, on
// whole CSS pixels that are whole device pixels: at 2.625 each 8 CSS pixels, 21 device pixels.
TEST(Page, TheRoomIsTheDevicePixelsWhollyInsideTheSafeArea) {
    struct TRoom {
        double Ratio, Left, Top, Width, Height;
        TArea Expected;
    };
    for (const TRoom& r : {TRoom{3, 0, 0, 390, 844, {0, 0, 1170, 2532}},
                           TRoom{2.625, 0, 0, 412, 915, {0, 0, 1071, 2394}},
                           TRoom{2.625, 47, 0, 412 - 94, 390, {126, 0, 819, 1008}},
                           TRoom{1.75, 0, 20.5, 412, 802.5, {0, 42, 721, 1393}},
                           TRoom{2, 10, 10, 0, 0, {20, 20, 0, 0}},
                           // No fraction with a small denominator: device pixels.
                           TRoom{1.3312, 0, 0, 300, 600, {0, 0, 399, 798}}}) {
        const TArea room = DeviceArea(r.Ratio, r.Left, r.Top, r.Width, r.Height);
        EXPECT_EQ(room.Left, r.Expected.Left) << r.Ratio;
        EXPECT_EQ(room.Top, r.Expected.Top) << r.Ratio;
        EXPECT_EQ(room.Width, r.Expected.Width) << r.Ratio;
        EXPECT_EQ(room.Height, r.Expected.Height) << r.Ratio;
    }
}

} // namespace
