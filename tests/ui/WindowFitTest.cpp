#include "WindowFit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

struct TPlacement {
    const char* Name;
    TPlace Wanted;
    TExtent Outer;
    TArea Room;
    TPlace Expected;
};

class KeptInsideTheRoom : public ::testing::TestWithParam<TPlacement> {};

TEST_P(KeptInsideTheRoom, MovesTheWindowNoFurtherThanNeeded) {
    const TPlace at = KeptInside(GetParam().Wanted, GetParam().Outer, GetParam().Room);
    EXPECT_EQ(at.X, GetParam().Expected.X);
    EXPECT_EQ(at.Y, GetParam().Expected.Y);
}

// A second screen to the right of a first, its work area below a top panel.
const TArea SecondScreen{1920, 30, 2560, 1570};

INSTANTIATE_TEST_SUITE_P(
    WindowFit, KeptInsideTheRoom,
    ::testing::Values(
        TPlacement{"AlreadyInside", {100, 100}, {389, 533}, {0, 0, 1920, 1008}, {100, 100}},
        TPlacement{"PastTheBottomEdge", {100, 900}, {389, 533}, {0, 0, 1920, 1008}, {100, 475}},
        TPlacement{"AboveTheTop", {100, -40}, {389, 533}, {0, 0, 1920, 1008}, {100, 0}},
        TPlacement{"TallerThanTheRoom", {200, -42}, {389, 533}, {0, 0, 800, 440}, {200, 0}},
        TPlacement{"WiderAndTallerThanTheRoom", {-50, 300}, {900, 533}, {0, 0, 800, 440}, {0, 0}},
        TPlacement{"OnASecondScreen", {4400, 10}, {389, 533}, SecondScreen, {4091, 30}},
        TPlacement{"LeftOfASecondScreen", {1800, 100}, {389, 533}, SecondScreen, {1920, 100}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(WindowFit, CentresWhereTheWindowFitsAndKeepsTheTitleBarInWhereNot) {
    const TPlace centred = CentredIn({389, 533}, {0, 0, 1920, 1008});
    EXPECT_EQ(centred.X, 765);
    EXPECT_EQ(centred.Y, 237);
    const TPlace tooTall = CentredIn({389, 533}, {0, 0, 800, 440});
    EXPECT_EQ(tooTall.X, 205);
    EXPECT_EQ(tooTall.Y, 0) << "the caption at the work area's top, not above the screen";
}

struct TRoom {
    const char* Name;
    int Preferred;
    TArea Room;
    int Expected;
};

class LargestFactorThatFits : public ::testing::TestWithParam<TRoom> {};

// The client of 377 x 502 at each factor with a frame of fixed widths around it.
TEST_P(LargestFactorThatFits, NeverAboveThePreferredNorBelowOne) {
    const auto outerAt = [](int f) { return TExtent{377 * f + 2, 502 * f + 22}; };
    EXPECT_EQ(FittingFactor(GetParam().Preferred, GetParam().Room, outerAt), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    WindowFit, LargestFactorThatFits,
    ::testing::Values(TRoom{"LaptopWithATaskbar", 2, {0, 0, 1920, 1008}, 1},
                      TRoom{"TallerLaptop", 2, {0, 0, 1920, 1128}, 2},
                      TRoom{"ExactlyTheWindowsSize", 2, {0, 0, 756, 1026}, 2},
                      TRoom{"OnePixelShort", 2, {0, 0, 756, 1025}, 1},
                      TRoom{"ThreeTimesOnASmallerScreen", 3, {0, 0, 2560, 1600}, 3},
                      TRoom{"ThreeTimesTooTall", 3, {0, 0, 2560, 1440}, 2},
                      TRoom{"NothingFits", 2, {0, 0, 800, 440}, 1},
                      TRoom{"NoScaleAsked", 1, {0, 0, 3840, 2160}, 1}),
    [](const auto& info) { return std::string(info.param.Name); });

// A desktop's scale goes to the nearest whole factor, a half up; the browser's ratio to its whole
// part. Neither goes below 1, nor past the largest factor for a scale of no screen.
TEST(WindowFit, ADesktopRoundsItsScaleAndTheBrowserTakesTheWholePartOfItsRatio) {
    struct TScale {
        double Scale;
        int Desktop, Browser;
    };
    for (const TScale& s : {TScale{0, 1, 1},
                            {0.5, 1, 1},
                            {0.75, 1, 1},
                            {1, 1, 1},
                            {1.25, 1, 1},
                            {1.49, 1, 1},
                            {1.5, 2, 1},
                            {1.75, 2, 1},
                            {2, 2, 2},
                            {2.5, 3, 2},
                            {3 - 1e-12, 3, 3},
                            {3, 3, 3},
                            {-2, 1, 1},
                            {std::nan(""), 1, 1},
                            {1e300, MaxFactor, MaxFactor}}) {
        EXPECT_EQ(WholeFactor(s.Scale), s.Desktop) << s.Scale;
        EXPECT_EQ(DevicePixelFactor(s.Scale), s.Browser) << s.Scale;
    }
}

} // namespace
