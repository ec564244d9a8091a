#include "Builds.h"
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

// Where the coloured cell pixels lie within Area of the shown frame.
QRect Coloured(const QImage& Shot, QRect Area) {
    QRect found;
    Area &= Shot.rect();
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            if (IsCellColour(Shot.pixel(x, y))) found |= QRect(x, y, 1, 1);
    return found;
}

// How many pixels of Area have the colour.
int Count(const QImage& Shot, const QRect& Area, QRgb Colour) {
    int found = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y)
        for (int x = Area.left(); x <= Area.right(); ++x)
            found += (Shot.pixel(x, y) & 0xFFFFFF) == (Colour & 0xFFFFFF);
    return found;
}

const QRect FallingArea(0, 0, 251, 300); // the upper field, where the falling figure is
const QRect BottomRow(0, 476, 251, 24);
const QRect Preview(251, 20, 125, 110);
const QRect GameOverLine(5, 220, 240, 40);
const QRect HintLine(9, 483, 220, 10);
const QRect SettingsButton(264, 475, 99, 25);

// The game of one build on its own X server; the Windows build under a window manager, as every
// Windows desktop has one (without, Wine draws no title bar and stalls on every window hidden).
class EndToEndTest : public ::testing::TestWithParam<TBuild> {
protected:
    void SetUp() override {
        if (GetParam() == TBuild::Windows) {
            Manager = std::make_unique<TProgram>(
                "openbox", Server.Name(), std::vector<std::string>{"HOME=" + testing::TempDir()});
            ASSERT_TRUE(Eventually([&] { return WindowManagerRunning(X()); }));
        }
        Launcher = std::make_unique<TGameLauncher>(GetParam(), Server.Name());
        Game = Launcher->Start();
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; },
                               std::chrono::seconds(30)))
            << "no window titled " << GameCaption;
        ASSERT_TRUE(Eventually([&] { return GeometryOf(X(), Window).Width > 1; }));
        Where = GeometryOf(X(), Window);
        // The pointer starts over field column 5, which keeps an entering figure where it is.
        PointTo(135, 250);
        Focus(X(), Window);
        ASSERT_TRUE(Eventually([&] { return Coloured(Shot(), FallingArea).isValid(); }));
    }

    Display* X() const { return Server.Connection(); }
    QImage Shot() const { return Grab(X(), Window); }
    void PointTo(int ClientX, int ClientY) {
        MovePointerTo(X(), Where.X + ClientX, Where.Y + ClientY);
    }
    void ClickAt(int ClientX, int ClientY, unsigned Button) {
        PointTo(ClientX, ClientY);
        PressButton(X(), Button, true);
        PressButton(X(), Button, false);
    }
    int FigureLeft() const { return Coloured(Shot(), FallingArea).left(); }
    QRect FigureBox() const { return Coloured(Shot(), FallingArea); }
    // A figure that a turn changes: any but the square (the only one two cells by two).
    void StartWithATurningFigure() {
        for (int game = 0; game < 20 && FigureBox().width() == FigureBox().height(); ++game) {
            PressKey(X(), XK_Return);
            Eventually([] { return false; }, std::chrono::milliseconds(100));
        }
        ASSERT_NE(FigureBox().width(), FigureBox().height());
    }
    bool ShowsGameOver() const {
        const QImage shot = Shot();
        return Count(shot, GameOverLine, 0xFFFF00) > 500 &&
               Count(shot, GameOverLine, 0xFF0000) > 100;
    }
    void PlayToTheEnd() {
        for (int drop = 0; drop < 40 && !ShowsGameOver(); ++drop) {
            PressKey(X(), XK_space);
            Eventually([&] { return ShowsGameOver(); }, std::chrono::milliseconds(150));
        }
        ASSERT_TRUE(ShowsGameOver());
    }

    TXServer Server;
    std::unique_ptr<TProgram> Manager;
    std::unique_ptr<TGameLauncher> Launcher;
    std::unique_ptr<TProgram> Game;
    XWindow Window = 0;
    TGeometry Where{};
};

TEST_P(EndToEndTest, WindowShowsTheFirstFrameWithAFallingFigureAndThePreview) {
    EXPECT_EQ(Where.Width, 377);
    EXPECT_EQ(Where.Height, 502);
    const QImage first = Shot();
    EXPECT_EQ(FigureLeft(), 4 * 25 + 1) << "an entering figure's first column is field column 4";
    EXPECT_TRUE(Coloured(first, Preview).isValid());
    EXPECT_FALSE(Coloured(first, BottomRow).isValid());
    QDir().mkpath(KLADUS_SCREENSHOT_DIR);
    first.save(QString(KLADUS_SCREENSHOT_DIR) + "/kladus-" +
               QString::fromStdString(NameOf(GetParam())) + ".png");
}

TEST_P(EndToEndTest, LeftAndRightMoveTheFigureOneColumn) {
    PressKey(X(), XK_Left);
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 3 * 25 + 1; })) << FigureLeft();
    PressKey(X(), XK_Right);
    PressKey(X(), XK_Right);
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 5 * 25 + 1; })) << FigureLeft();
}

TEST_P(EndToEndTest, UpAndTheRightButtonTurnTheFigure) {
    StartWithATurningFigure();
    const QRect before = FigureBox();
    PressKey(X(), XK_Up);
    EXPECT_TRUE(Eventually([&] { return FigureBox().width() == before.height(); }));
    ClickAt(135, 250, 3);
    EXPECT_TRUE(Eventually([&] { return FigureBox().width() == before.width(); }));
}

TEST_P(EndToEndTest, DownStepsTheFigureOneRow) {
    const int top = FigureBox().top();
    PressKey(X(), XK_Down);
    EXPECT_TRUE(Eventually([&] { return FigureBox().top() >= top + 25; }));
}

TEST_P(EndToEndTest, SpaceDropsTheFigureToTheBottomAndEnterClearsTheField) {
    PressKey(X(), XK_space);
    EXPECT_TRUE(Eventually([&] { return Coloured(Shot(), BottomRow).isValid(); }));
    PressKey(X(), XK_Return);
    EXPECT_TRUE(Eventually([&] { return !Coloured(Shot(), BottomRow).isValid(); }));
}

TEST_P(EndToEndTest, TheLeftButtonDropsTheFigure) {
    ClickAt(135, 250, 1);
    EXPECT_TRUE(Eventually([&] { return Coloured(Shot(), BottomRow).isValid(); }));
}

// Input that arrives while a drop holds the thread waits and is then handled once, in order.
TEST_P(EndToEndTest, KeysPressedDuringADropActOnTheNextFigure) {
    PressKey(X(), XK_space);
    PressKey(X(), XK_Left);
    PressKey(X(), XK_Left);
    EXPECT_TRUE(Eventually([&] { return Coloured(Shot(), BottomRow).isValid(); }));
    EXPECT_TRUE(Eventually([&] { return FigureLeft() == 2 * 25 + 1; })) << FigureLeft();
}

TEST_P(EndToEndTest, PointerSteersTheFigure) {
    // Field column 2 under the pointer: the figure's first column is 1. A mouse sends moves
    // while it goes, and so does the test: under Wine a move can be lost while the window takes
    // the pointer at its activation, which the next move makes good.
    int move = 0;
    EXPECT_TRUE(Eventually([&] {
        PointTo(60 + move++ % 2, 250);
        return FigureLeft() == 25 + 1;
    })) << FigureLeft();
}

TEST_P(EndToEndTest, GameOverShowsItsLinesAndAClickStartsOneNewGameAndNothingMore) {
    PlayToTheEnd();
    const QImage over = Shot();
    EXPECT_FALSE(Coloured(over, Preview).isValid()) << "no next figure at game over";
    EXPECT_GT(Count(over, HintLine, 0x000000), 50) << "the hint's letters";
    EXPECT_EQ(Count(over, HintLine, 0xC0C0C0), 0) << "the hint's box";

    ClickAt(135, 250, 1);
    EXPECT_TRUE(Eventually([&] { return !ShowsGameOver(); }));
    const QImage fresh = Shot();
    EXPECT_FALSE(Coloured(fresh, BottomRow).isValid()) << "the new figure was dropped";
    EXPECT_TRUE(Coloured(fresh, Preview).isValid());
    EXPECT_LT(FigureBox().top(), 100) << "the new figure is still entering";
}

// The button is greyed: a click where it is opens no window.
TEST_P(EndToEndTest, TheSettingsButtonOpensNothing) {
    ClickAt(SettingsButton.center().x(), SettingsButton.center().y(), 1);
    Eventually([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(ViewableWindowsOfSize(X(), 228, 213), 0) << "the settings window";
    EXPECT_EQ(Game->WaitForExit(std::chrono::milliseconds(0)), -1) << "the game ended";
}

TEST_P(EndToEndTest, ClosingTheWindowEndsTheProgramWithStatusZero) {
    RequestClose(X(), Window);
    EXPECT_EQ(Game->WaitForExit(std::chrono::seconds(10)), 0);
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, EndToEndTest, ::testing::ValuesIn(BuildsToTest()),
                         [](const auto& info) { return NameOf(info.param); });

// Without a window manager the window's outer rectangle is its client area.
TEST(WithoutAWindowManager, PointerStaysInTheActiveWindowAndIsFreedWhenItIsLeft) {
    TXServer server;
    TProgram game(LinuxProgram(), server.Name());
    XWindow window = 0;
    ASSERT_TRUE(
        Eventually([&] { return (window = FindWindow(server.Connection(), GameCaption)) != 0; },
                   std::chrono::seconds(20)));
    Display* x = server.Connection();
    const TGeometry where = GeometryOf(x, window);
    Focus(x, window);
    auto escapes = [&](int Dx, int Dy) {
        MovePointerTo(x, where.X + 188, where.Y + 250);
        MovePointerBy(x, Dx, Dy);
        int px = 0, py = 0;
        PointerAt(x, px, py);
        return px < where.X || py < where.Y || px >= where.X + where.Width ||
               py >= where.Y + where.Height;
    };
    ASSERT_TRUE(Eventually([&] { return !escapes(-600, 0); })) << "not confined after activation";
    EXPECT_FALSE(escapes(600, 0));
    EXPECT_FALSE(escapes(0, -600));
    EXPECT_FALSE(escapes(0, 600));
    EXPECT_FALSE(escapes(-600, -600));

    Unfocus(x);
    EXPECT_TRUE(Eventually([&] { return escapes(-600, 0); }))
        << "still confined after deactivation";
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
                                LinuxProgram() + "' 2>&1";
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

// How many frame pixels of a shot at factor F are not one colour across their block of F x F,
// the settings button left out.
int BlurredBlocks(const QImage& Shot, int F) {
    const QRect button(F * 264, F * 475, F * 99, F * 25);
    int blurred = 0;
    for (int y = 0; y < 501; ++y)
        for (int x = 0; x < 376; ++x) {
            if (button.contains(F * x, F * y)) continue;
            const QRgb p = Shot.pixel(F * x, F * y);
            for (int dy = 0; dy < F; ++dy)
                for (int dx = 0; dx < F; ++dx) blurred += Shot.pixel(F * x + dx, F * y + dy) != p;
        }
    return blurred;
}

// The game's window on the server at factor F: F times its client area, and its first frame
// with every frame pixel one colour across its block.
void ExpectSharpBlocks(Display* Dpy, int F) {
    XWindow window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(Dpy, GameCaption)) != 0; },
                           std::chrono::seconds(30)));
    ASSERT_TRUE(Eventually([&] { return GeometryOf(Dpy, window).Width == F * 377; }))
        << GeometryOf(Dpy, window).Width;
    EXPECT_EQ(GeometryOf(Dpy, window).Height, F * 502);
    // A window that has just taken another factor shows the whole new frame a moment later.
    QImage shot;
    EXPECT_TRUE(Eventually([&] {
        shot = Grab(Dpy, window);
        return Coloured(shot, QRect(0, 0, F * FallingArea.width(), F * FallingArea.height()))
                   .isValid() &&
               BlurredBlocks(shot, F) == 0;
    })) << BlurredBlocks(shot, F)
        << " frame pixels blurred";
}

// On a screen of higher density the window keeps its logical size and shows each frame pixel as
// a block of whole device pixels of one colour, with no blur: fractional factors are rounded.
TEST_P(HighDensityScreen, ShowsEachFramePixelAsASharpBlockOfWholePixels) {
    const int f = GetParam().Factor;
    TXServer server;
    SetResources(server.Connection(), GetParam().Resources);
    TProgram game(LinuxProgram(), server.Name(), {GetParam().Setting});
    ExpectSharpBlocks(server.Connection(), f);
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

struct TWindowsDensity {
    const char* Name;
    int Percent; // of 96 dots per inch
    int Factor;
};

class WindowsHighDensityScreen : public ::testing::TestWithParam<TWindowsDensity> {};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WindowsHighDensityScreen);

// The same for the Windows build, at the dots per inch a Windows desktop sets for its scale.
TEST_P(WindowsHighDensityScreen, ShowsEachFramePixelAsASharpBlockOfWholePixels) {
    const int f = GetParam().Factor;
    TXServer server;
    TProgram manager("openbox", server.Name(), {"HOME=" + testing::TempDir()});
    ASSERT_TRUE(Eventually([&] { return WindowManagerRunning(server.Connection()); }));
    TGameLauncher launcher(TBuild::Windows, server.Name(), GetParam().Percent);
    const auto game = launcher.Start();
    ExpectSharpBlocks(server.Connection(), f);
}

std::vector<TWindowsDensity> WindowsDensities() {
    if (BuildsToTest().size() < 2) return {};
    return {{"OneAndAQuarter", 125, 1}, {"OneAndAHalf", 150, 2}, {"Twice", 200, 2}};
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, WindowsHighDensityScreen,
                         ::testing::ValuesIn(WindowsDensities()),
                         [](const auto& info) { return std::string(info.param.Name); });

struct TScreen {
    const char* Name;
    QSize Size;
    int Panel;   // the height of a taskbar along the bottom edge; 0 for none
    int Percent; // the desktop's scale
    int Factor;  // the largest whole factor at which the window fits
    // The same for the Windows build, where it differs: its frame is of Windows' sizes, a caption
    // of the screen's density, not the window manager's.
    int WindowsFactor = Factor;
};

struct TScreenCase {
    TBuild Build;
    TScreen Screen;
};

class ScreenOfItsOwnSize : public ::testing::TestWithParam<TScreenCase> {};

// The window and its frame inside the work area the panel leaves, at the largest factor up to the
// desktop's scale that fits: in the middle of that area, or, where even factor 1 is too tall,
// with its title bar at the area's top so that it can be reached and dragged.
TEST_P(ScreenOfItsOwnSize, TakesTheLargestFactorThatFitsTheWorkArea) {
    const TScreen& screen = GetParam().Screen;
    const int f = GetParam().Build == TBuild::Windows ? screen.WindowsFactor : screen.Factor;
    TXServer server(screen.Size);
    Display* x = server.Connection();
    TProgram manager("openbox", server.Name(), {"HOME=" + testing::TempDir()});
    ASSERT_TRUE(Eventually([&] { return WindowManagerRunning(x); }, std::chrono::seconds(10)));
    const QRect whole(QPoint(), screen.Size);
    const QRect work = whole.adjusted(0, 0, 0, -screen.Panel);
    if (screen.Panel > 0) {
        ASSERT_TRUE(OpenPanel(x, screen.Panel)) << "the panel's strut not taken";
    }

    TGameLauncher launcher(GetParam().Build, server.Name(), screen.Percent);
    const auto game = launcher.Start();
    XWindow window = 0;
    ASSERT_TRUE(Eventually([&] { return (window = FindWindow(x, GameCaption)) != 0; },
                           std::chrono::seconds(30)));
    const auto client = [&] {
        const TGeometry g = GeometryOf(x, window);
        return QRect(g.X, g.Y, g.Width, g.Height);
    };
    ASSERT_TRUE(Eventually([&] { return FrameOf(x, window).top() < client().top(); }))
        << "no frame";
    const bool fits = whole.size() != QSize(800, 480);
    // Placed where it belongs once its frame is known, and staying there.
    const auto placed = [&] {
        const QRect frame = FrameOf(x, window);
        if (client().size() != QSize(377, 502) * f) return false;
        if (!fits) return frame.left() >= work.left() && frame.top() == work.top();
        // Wine centres the frame it believes in, whose caption is of the screen's density.
        const int slack = GetParam().Build == TBuild::Windows ? 3 + 10 * f : 2;
        const QPoint off = frame.center() - work.center();
        return work.contains(frame) && std::abs(off.x()) <= 2 && std::abs(off.y()) <= slack;
    };
    ASSERT_TRUE(Eventually(placed, std::chrono::seconds(10)))
        << "client " << client().x() << "," << client().y() << " " << client().width() << "x"
        << client().height() << ", frame " << FrameOf(x, window).x() << ","
        << FrameOf(x, window).y() << " " << FrameOf(x, window).width() << "x"
        << FrameOf(x, window).height();
    if (f > 1) ExpectSharpBlocks(x, f);
}

std::vector<TScreenCase> ScreensToTest() {
    const TScreen screens[] = {
        {"LaptopAtOneAndAHalf", {1920, 1080}, 72, 150, 1},
        {"TallerLaptopAtOneAndAHalf", {1920, 1200}, 72, 150, 2},
        {"LargeAtTwice", {2560, 1600}, 0, 200, 2},
        {"UltraHighDensityAtThreeTimes", {3840, 2160}, 0, 300, 3},
        {"NetbookAtOne", {1024, 600}, 40, 100, 1},
        // Room at factor 2 for openbox's frame but not for a likelier one: the factor is chosen
        // again once the frame is told.
        {"RoomForTheWindowManagersFrameOnly", {1920, 1102}, 72, 150, 2, 1},
        {"TouchscreenSmallerThanTheWindow", {800, 480}, 40, 100, 1},
    };
    std::vector<TScreenCase> cases;
    for (TBuild build : BuildsToTest())
        for (const TScreen& screen : screens) cases.push_back({build, screen});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, ScreenOfItsOwnSize, ::testing::ValuesIn(ScreensToTest()),
                         [](const auto& info) {
                             return NameOf(info.param.Build) + info.param.Screen.Name;
                         });

} // namespace
