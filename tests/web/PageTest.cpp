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

TGameFacts Facts(int Score, int Lines, int Level, bool GameOver = false) {
    return {Score, Lines, Level, 3, GameOver};
}

struct TStep {
    const char* Name;
    TGameFacts Before, Now;
    const char* Title;
    const char* Details;
};

class Notice : public ::testing::TestWithParam<TStep> {};

// The notices the desktop builds say, for the same steps; none for a step no player need hear.
TEST_P(Notice, IsTheDesktopsForTheStep) {
    const TStep& step = GetParam();
    const TNotice notice = TNotice::Of(step.Before, step.Now);
    EXPECT_EQ(notice.Title, step.Title);
    EXPECT_EQ(notice.Details, step.Details);
}

INSTANTIATE_TEST_SUITE_P(
    Page, Notice,
    ::testing::Values(
        TStep{"FirstFrame", {}, Facts(0, 0, 1), "", ""},
        TStep{"Landing", Facts(0, 0, 1), Facts(10, 0, 1), "", ""},
        TStep{"OneRow", Facts(10, 0, 1), Facts(120, 1, 1), "1 line removed", "Score: 120"},
        TStep{"RowsAndLevel", Facts(900, 3, 1), Facts(1610, 7, 2), "4 lines removed",
              "Score: 1610. Level: 2"},
        TStep{"LevelAlone", Facts(1000, 3, 1), Facts(1010, 3, 2), "Level: 2", ""},
        TStep{"End", Facts(50, 0, 1), Facts(60, 0, 1, true), "GAME OVER",
              "Press enter or click mouse for new game"},
        TStep{"NewGame", Facts(60, 0, 3, true), Facts(0, 0, 1), "New game", "Level: 1"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(Page, FrameIsLabelledWithTheWholeState) {
    EXPECT_EQ(DescribeState({1234, 5, 2, 2, false}),
              "Falling-block puzzle. Score: 1234. Lines: 5. Level: 2. Next: straight bar");
    EXPECT_EQ(DescribeState({70, 0, 1, 2, true}),
              "Falling-block puzzle. GAME OVER. Press enter or click mouse for new game. "
              "Score: 70. Lines: 0. Level: 1");
}

} // namespace
