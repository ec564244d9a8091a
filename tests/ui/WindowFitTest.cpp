#include "WindowFit.h"

#include <algorithm>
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

struct TScreen {
    const char* Name;
    TExtent Room; // device pixels
    double Expected;
};

class FillingTheScreen : public ::testing::TestWithParam<TScreen> {};

// The 377 x 502 client on phones and tablets, each viewport in device pixels: the largest scale
// that fits, or the whole number below it where that is at least 90 % of it.
TEST_P(FillingTheScreen, TakesTheLargestScaleOrAWholeNumberNearIt) {
    const TExtent client{377, 502};
    const TExtent room = GetParam().Room;
    const double scale = FillingScale(room, client);
    EXPECT_NEAR(scale, GetParam().Expected, 1e-9);
    const double largest = std::min(room.Width / 377.0, room.Height / 502.0);
    EXPECT_GE(scale, 0.9 * largest);
    EXPECT_LE(BlockEdge(client.Width, scale), room.Width);
    EXPECT_LE(BlockEdge(client.Height, scale), room.Height);
}

INSTANTIATE_TEST_SUITE_P(WindowFit, FillingTheScreen,
                         ::testing::Values(
                             // 375 x 667 CSS pixels at a ratio of 2, as wide as the screen.
                             TScreen{"SmallPhone", {750, 1334}, 750 / 377.0},
                             TScreen{"Phone360At3", {1080, 2340}, 1080 / 377.0},
                             TScreen{"Phone375At3", {1125, 2436}, 1125 / 377.0},
                             TScreen{"Phone412At2point625", {1081, 2401}, 1081 / 377.0},
                             TScreen{"Phone412At1point75", {721, 1440}, 721 / 377.0},
                             TScreen{"Phone480At1point5", {720, 1200}, 720 / 377.0},
                             // 3.10 and 3.13: the whole 3.
                             TScreen{"Phone390At3", {1170, 2532}, 3},
                             TScreen{"Phone393At3", {1179, 2556}, 3},
                             // Turned, the height decides: 2.33, of which 2 is 86 %.
                             TScreen{"PhoneTurned", {2532, 1170}, 1170 / 502.0},
                             TScreen{"Tablet820At2", {1640, 2360}, 4},
                             TScreen{"Tablet820Turned", {2360, 1640}, 3},
                             TScreen{"Tablet768Turned", {2048, 1536}, 3},
                             // 1.9: 1 is far below it.
                             TScreen{"OneAndAFraction", {720, 960}, 720 / 377.0},
                             TScreen{"ExactlyTwice", {754, 1004}, 2},
                             TScreen{"JustUnderTwice", {753, 1004}, 753 / 377.0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// Smaller than the client a frame pixel stays a device pixel, and the window is larger than the
// screen, as on the desktop.
TEST(WindowFit, FillsNoScreenBelowOneDevicePixelAFramePixelNorAboveTheLargestFactor) {
    EXPECT_EQ(FillingScale({300, 400}, {377, 502}), 1);
    EXPECT_EQ(FillingScale({0, 0}, {377, 502}), 1);
    EXPECT_EQ(FillingScale({800, 600}, {0, 502}), 1);
    EXPECT_EQ(FillingScale({2000000000, 2000000000}, {377, 502}), MaxFactor);
}

// At any scale each frame pixel is a block of the scale's whole part or one more, the blocks
// meet with no gap, and the frame spans its length at that scale, rounded.
TEST(WindowFit, FramePixelsAreBlocksOfTheNearestWholeCount) {
    for (double scale : {1.0, 1.5, 1.75, 1.912, 2.0, 2.33, 2.625, 2.867, 3.0, 4.4}) {
        for (int i = 0; i < 502; ++i) {
            const int block = BlockEdge(i + 1, scale) - BlockEdge(i, scale);
            EXPECT_TRUE(block == static_cast<int>(scale) || block == static_cast<int>(scale) + 1)
                << scale << " " << i;
        }
        EXPECT_EQ(BlockEdge(0, scale), 0);
        EXPECT_EQ(BlockEdge(502, scale), static_cast<int>(std::round(502 * scale)));
    }
    EXPECT_EQ(BlockEdge(377, 1081 / 377.0), 1081);
    EXPECT_EQ(BlockEdge(7, 3), 21);
}

} // namespace
