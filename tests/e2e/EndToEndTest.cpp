#include "XSession.h"

#include <QDir>
#include <QRect>
#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sys/wait.h>

namespace {

std::string ProgramPath() {
    const char* installed = std::getenv("KLADUS_PROGRAM");
    return installed && *installed ? installed : KLADUS_PROGRAM_PATH;
}

// Where the coloured cell pixels lie within Area of the shown frame.
QRect Coloured(const QImage& Shot, QRect Area) {
    QRect found;
    Area &= Shot.rect();
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (IsCellColour(Shot.pixel(x, y))) found |= QRect(x, y, 1, 1);
    return found;
}

const QRect FallingArea(0, 0, 251, 300); // the upper field, where the falling figure is
const QRect BottomRow(0, 476, 251, 24);
const QRect Preview(251, 20, 125, 110);

class EndToEndTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Server = std::make_unique<TXServer>(); }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override {
        Game = std::make_unique<TProgram>(ProgramPath(), Server->Name());
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; },
                               std::chrono::seconds(20)))
            << "no window titled " << GameCaption;
        Where = GeometryOf(X(), Window);
        // The pointer starts over field column 5, which keeps an entering figure where it is.
        PointTo(135, 250);
        Focus(X(), Window);
        ASSERT_TRUE(Eventually([&] { return Coloured(Shot(), FallingArea).isValid(); }));
    }

    Display* X() const { return Server->Connection(); }
    QImage Shot() const { return Grab(X(), Window); }
    void PointTo(int ClientX, int ClientY) {
        MovePointerTo(X(), Where.X + ClientX, Where.Y + ClientY);
    }
    int FigureLeft() const { return Coloured(Shot(), FallingArea).left(); }

    static std::unique_ptr<TXServer> Server;
    std::unique_ptr<TProgram> Game;
    XWindow Window = 0;
    TGeometry Where{};
};

std::unique_ptr<TXServer> EndToEndTest::Server;

TEST_F(EndToEndTest, WindowShowsTheFirstFrameWithAFallingFigureAndThePreview) {
    EXPECT_EQ(Where.Width, 377);
    EXPECT_EQ(Where.Height, 502);
    const QImage first = Shot();
    EXPECT_EQ(FigureLeft(), 4 * 25 + 1) << "an entering figure's first column is field column 4";
    EXPECT_TRUE(Coloured(first, Preview).isValid());
    EXPECT_FALSE(Coloured(first, BottomRow).isValid());
    QDir().mkpath(KLADUS_SCREENSHOT_DIR);
    first.save(QString(KLADUS_SCREENSHOT_DIR) + "/kladus.png");
}

TEST_F(EndToEndTest, LeftMovesTheFigureOneColumn) {
    PressKey(X(), XK_Left);
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 3 * 25 + 1; })) << FigureLeft();
}

TEST_F(EndToEndTest, SpaceDropsTheFigureToTheBottomAndEnterClearsTheField) {
    PressKey(X(), XK_space);
    EXPECT_TRUE(Eventually([&] { return Coloured(Shot(), BottomRow).isValid(); }));
    PressKey(X(), XK_Return);
    EXPECT_TRUE(Eventually([&] { return !Coloured(Shot(), BottomRow).isValid(); }));
}

// Input that arrives while a drop holds the thread waits and is then handled once, in order.
TEST_F(EndToEndTest, KeysPressedDuringADropActOnTheNextFigure) {
    PressKey(X(), XK_space);
    PressKey(X(), XK_Left);
    PressKey(X(), XK_Left);
    EXPECT_TRUE(Eventually([&] { return Coloured(Shot(), BottomRow).isValid(); }));
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 2 * 25 + 1; })) << FigureLeft();
}

TEST_F(EndToEndTest, PointerSteersTheFigure) {
    PointTo(60, 250); // field column 2 under the pointer: the figure's first column is 1
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 25 + 1; })) << FigureLeft();
}

TEST_F(EndToEndTest, PointerStaysInTheActiveWindowAndIsFreedWhenItIsLeft) {
    auto escapes = [&](int Dx, int Dy) {
        PointTo(188, 250);
        MovePointerBy(X(), Dx, Dy);
        int x = 0, y = 0;
        PointerAt(X(), x, y);
        return x < Where.X || y < Where.Y || x >= Where.X + Where.Width ||
               y >= Where.Y + Where.Height;
    };
    ASSERT_TRUE(Eventually([&] { return !escapes(-600, 0); })) << "not confined after activation";
    EXPECT_FALSE(escapes(600, 0));
    EXPECT_FALSE(escapes(0, -600));
    EXPECT_FALSE(escapes(0, 600));
    EXPECT_FALSE(escapes(-600, -600));

    Unfocus(X());
    EXPECT_TRUE(Eventually([&] { return escapes(-600, 0); }))
        << "still confined after deactivation";
}

TEST_F(EndToEndTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    RequestClose(X(), Window);
    EXPECT_EQ(Game->WaitForExit(std::chrono::seconds(10)), 0);
}

struct TNoDisplay {
    const char* Name;
    // What the environment says of the display, after every display variable is cleared.
    const char* Environment;
    const char* Said;
};

class WithoutADisplay : public ::testing::TestWithParam<TNoDisplay> {};

// Whatever display Qt picks, one it cannot reach ends the program with one line and status 1,
// never with Qt's abort.
TEST_P(WithoutADisplay, TheProgramSaysSoInOneLineAndFails) {
    const std::string command = "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DISPLAY "
                                "-u XDG_SESSION_TYPE XDG_RUNTIME_DIR=" +
                                testing::TempDir() + " " + GetParam().Environment + " '" +
                                ProgramPath() + "' 2>&1";
    FILE* output = popen(command.c_str(), "r");
    ASSERT_NE(output, nullptr);
    std::string said;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, output)) said += buffer;
    const int status = pclose(output);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << said;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.rfind("kladus: cannot open a window: ", 0), 0u) << said;
    EXPECT_NE(said.find(GetParam().Said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, WithoutADisplay,
    ::testing::Values(TNoDisplay{"NoneSet", "", "DISPLAY is not set"},
                      TNoDisplay{"UnreachableX", "DISPLAY=:4242", "X display \":4242\""},
                      TNoDisplay{"UnreachableXNamedPlatform", "DISPLAY=:4242 QT_QPA_PLATFORM=xcb",
                                 "X display \":4242\""},
                      TNoDisplay{"WaylandPlatformWithoutCompositor", "QT_QPA_PLATFORM=wayland",
                                 "Wayland display \"wayland-0\""},
                      TNoDisplay{"UnreachableWaylandDisplay", "WAYLAND_DISPLAY=nonsense",
                                 "Wayland display \"nonsense\""},
                      TNoDisplay{"UnknownPlatform", "QT_QPA_PLATFORM=nonsense",
                                 "\"nonsense\" platform"}),
    [](const auto& info) { return std::string(info.param.Name); });

struct TDensity {
    const char* Name;
    const char* Setting;
    const char* Resources; // the X resources a desktop sets, Xft.dpi among them
    int Factor;            // the whole factor the window is drawn at
};

class HighDensityScreen : public ::testing::TestWithParam<TDensity> {};

// On a screen of higher density the window keeps its logical size and shows each frame pixel as
// a block of whole device pixels of one colour, with no blur: fractional factors are rounded.
TEST_P(HighDensityScreen, ShowsEachFramePixelAsASharpBlockOfWholePixels) {
    const int f = GetParam().Factor;
    TXServer server;
    SetResources(server.Connection(), GetParam().Resources);
    TProgram game(ProgramPath(), server.Name(), {GetParam().Setting});
    XWindow window = 0;
    ASSERT_TRUE(
        Eventually([&] { return (window = FindWindow(server.Connection(), GameCaption)) != 0; },
                   std::chrono::seconds(20)));
    EXPECT_EQ(GeometryOf(server.Connection(), window).Width, f * 377);
    QImage shot;
    ASSERT_TRUE(Eventually(
        [&] { return Coloured(shot = Grab(server.Connection(), window), FallingArea).isValid(); }));
    const QRect button(f * 264, f * 475, f * 99, f * 25);
    int blurred = 0;
    for (int y = 0; y < 501; ++y)
        for (int x = 0; x < 376; ++x) {
            if (button.contains(f * x, f * y)) continue;
            const QRgb p = shot.pixel(f * x, f * y);
            for (int dy = 0; dy < f; ++dy)
                for (int dx = 0; dx < f; ++dx) blurred += shot.pixel(f * x + dx, f * y + dy) != p;
        }
    EXPECT_EQ(blurred, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EndToEnd, HighDensityScreen,
    ::testing::Values(
        TDensity{"Twice", "QT_SCALE_FACTOR=2", "", 2},
        TDensity{"OneAndAHalfOverall", "QT_SCALE_FACTOR=1.5", "", 2},
        TDensity{"OneAndAHalfScreen", "QT_SCREEN_SCALE_FACTORS=1.5", "", 2},
        TDensity{"OneAndAQuarterScreen", "QT_SCREEN_SCALE_FACTORS=1.25", "", 1},
        TDensity{"OneAndThreeQuartersNamedScreen", "QT_SCREEN_SCALE_FACTORS=screen=1.75", "", 2},
        TDensity{"TwiceTheDotsPerInch", "KLADUS_UNUSED=", "Xft.dpi:\t192\n", 2},
        TDensity{"OneAndAHalfTheDotsPerInch", "KLADUS_UNUSED=", "Xft.dpi:\t144\n", 2}),
    [](const auto& info) { return std::string(info.param.Name); });

} // namespace
