// The real program under a real window manager (openbox) on its own Xvfb, at scale 1 and 2:
// the pointer is held inside the window's whole outer rectangle, title bar included.
#include "Builds.h"
#include "XSession.h"

#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

struct TScale {
    TBuild Build;
    int Factor;
};

std::vector<TScale> ScalesToTest() {
    std::vector<TScale> scales;
    for (TBuild build : BuildsToTest())
        for (int factor : {1, 2}) scales.push_back({build, factor});
    return scales;
}

class UnderAWindowManager : public ::testing::TestWithParam<TScale> {
protected:
    void SetUp() override {
        Server = std::make_unique<TXServer>();
        Manager = std::make_unique<TProgram>(
            "openbox", Server->Name(), std::vector<std::string>{"HOME=" + testing::TempDir()});
        ASSERT_TRUE(Eventually([&] { return WindowManagerRunning(X()); }, std::chrono::seconds(10)))
            << "openbox did not start";
        Launcher = std::make_unique<TGameLauncher>(GetParam().Build, Server->Name(),
                                                   100 * GetParam().Factor);
    }

    void StartGame() {
        Game.reset();
        Window = 0;
        Game = Launcher->Start();
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; },
                               std::chrono::seconds(30)))
            << [&] {
                   const int status = Game->WaitForExit(std::chrono::milliseconds(0));
                   return status == -1 ? std::string("the game runs, with no window of its caption")
                                       : "the game ended with status " + std::to_string(status);
               }();
        // Framed, and the frame told: the title bar lies above the client area.
        ASSERT_TRUE(Eventually([&] { return Frame().top() < Client().top(); }));
        // Within the rounding of a centre at scale 2; Wine centres the frame it believes in.
        ASSERT_TRUE(Eventually([&] {
            const QPoint off = Frame().center() - Screen;
            return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2 + Slack().top() / 2;
        })) << "the frame is not centred: "
            << Frame().x() << "," << Frame().y() << " " << Frame().width() << "x"
            << Frame().height();
    }

    Display* X() const { return Server->Connection(); }
    QRect Frame() const { return FrameOf(X(), Window); }
    QRect Client() const {
        const TGeometry g = GeometryOf(X(), Window);
        return {g.X, g.Y, g.Width, g.Height};
    }
    // Where the pointer ends after moving from At by Dx, Dy, as a mouse moves it.
    QPoint MovedFrom(QPoint At, int Dx, int Dy) {
        MovePointerTo(X(), At.x(), At.y());
        MovePointerBy(X(), Dx, Dy);
        int x = 0, y = 0;
        PointerAt(X(), x, y);
        return {x, y};
    }
    // How far beyond the window manager's frame the window's own outer rectangle may reach.
    // The Linux build reads the frame off the X server. Under Wine a program's outer rectangle is
    // Wine's frame, of Windows' sizes (a 3-pixel border, a caption of the screen's density),
    // drawn by no one: openbox draws its own, a 1-pixel border and a 20-pixel title bar. Wine's
    // caption reaches above openbox's by 3 pixels at scale 1 and 23 at scale 2 under Wine 8, by
    // 9 and 34 under Wine 10.
    QMargins Slack() const {
        if (GetParam().Build == TBuild::Linux) return {};
        const int f = GetParam().Factor;
        return {3, 9 + 25 * (f - 1), 3, 3};
    }
    // Whether the pointer is held inside Rect, whichever way it is pushed: it reaches Rect's
    // corners and goes no further than the slack beyond them.
    bool HeldIn(const QRect& Rect) {
        const QPoint centre = Rect.center();
        const QPoint least = MovedFrom(centre, -3000, -3000);
        const QPoint most = MovedFrom(centre, 3000, 3000);
        const QRect outer = Rect.marginsAdded(Slack());
        return least.x() <= Rect.left() && least.y() <= Rect.top() && outer.contains(least) &&
               most.x() >= Rect.right() && most.y() >= Rect.bottom() && outer.contains(most);
    }
    // Whether the pointer reaches the screen's left edge from the window.
    bool Free() { return MovedFrom(Frame().center(), -3000, 0).x() == 0; }
    // A plain window of the test's own, managed and active.
    XWindow ActivateAnother() {
        // Wine answers the window manager's focus messages of a new window late, for about a
        // second, and then takes the focus back from a window activated meanwhile.
        if (GetParam().Build == TBuild::Windows)
            Eventually([] { return false; }, std::chrono::milliseconds(1500));
        const XWindow other = OpenPlainWindow(X(), QRect(10, 10, 120, 80), "other");
        Eventually([&] { return FindWindow(X(), "other") != 0; });
        Activate(X(), other);
        return other;
    }

    const QPoint Screen{1600 / 2, 1200 / 2}; // the centre of the server's screen
    std::unique_ptr<TXServer> Server;
    std::unique_ptr<TProgram> Manager;
    std::unique_ptr<TGameLauncher> Launcher;
    std::unique_ptr<TProgram> Game;
    XWindow Window = 0;
};

// The frame's extents may come after the window is first active; the fault this guards showed
// in most starts, not in all.
TEST_P(UnderAWindowManager, EveryStartCentresTheFrameAndHoldsThePointerInsideIt) {
    for (int start = 0; start < 10; ++start) {
        StartGame();
        EXPECT_EQ(Client().size(), QSize(377, 502) * GetParam().Factor);
        const QRect frame = Frame();
        EXPECT_TRUE(Eventually([&] { return HeldIn(Frame()); }))
            << "start " << start << ": not held inside the frame " << frame.x() << "," << frame.y()
            << " " << frame.width() << "x" << frame.height();
    }
    if (GetParam().Build == TBuild::Linux) {
        EXPECT_EQ(WindowClass(X(), Window), "org.kladus.Kladus") << "as the desktop entry's id";
    }
}

TEST_P(UnderAWindowManager, AnotherWindowFreesThePointerAndReturnBringsItInside) {
    StartGame();
    ASSERT_TRUE(Eventually([&] { return HeldIn(Frame()); }));
    ActivateAnother();
    EXPECT_TRUE(Eventually([&] { return Free(); })) << "still held while another window is active";

    MovePointerTo(X(), 40, 40); // over the other window, outside the game
    Activate(X(), Window);
    const QRect frame = Frame();
    EXPECT_TRUE(Eventually([&] {
        int x = 0, y = 0;
        PointerAt(X(), x, y);
        const QPoint at(x, y);
        return frame.marginsAdded(Slack()).contains(at) && at.x() <= frame.left() &&
               at.y() <= frame.top();
    })) << "the pointer is not brought to the nearest point inside";
    EXPECT_TRUE(Eventually([&] { return HeldIn(Frame()); }));
}

// The title bar stays usable: the pointer reaches it and drags the window.
TEST_P(UnderAWindowManager, TitleBarCanBeReachedAndDragsTheWindow) {
    StartGame();
    ASSERT_TRUE(Eventually([&] { return HeldIn(Frame()); }));
    const QRect before = Frame();
    const QPoint titleBar(before.center().x(), (before.top() + Client().top()) / 2);
    const QPoint reached = MovedFrom(Client().center(), titleBar.x() - Client().center().x(),
                                     titleBar.y() - Client().center().y());
    ASSERT_EQ(reached, titleBar) << "the title bar cannot be reached";
    // Wine confines the pointer by grabbing it, and openbox cannot grab it in turn to drag the
    // window; on Windows the title bar drags the window inside the confinement.
    if (GetParam().Build == TBuild::Windows)
        GTEST_SKIP() << "under Wine the title bar cannot drag a window that holds the pointer";

    PressButton(X(), 1, true);
    for (int step = 0; step < 10; ++step) {
        MovePointerBy(X(), -8, 4);
        Eventually([] { return false; }, std::chrono::milliseconds(20));
    }
    PressButton(X(), 1, false);
    EXPECT_TRUE(Eventually([&] { return Frame().topLeft() == before.topLeft() + QPoint(-80, 40); }))
        << "the title bar did not drag the window";
}

// A move that no activation follows (another program's request) leaves the confinement where it
// was; the next activation takes the window's new place.
TEST_P(UnderAWindowManager, ConfinementWaitsForTheNextActivationAfterAMove) {
    StartGame();
    ASSERT_TRUE(Eventually([&] { return HeldIn(Frame()); }));
    const QRect before = Frame();
    MoveWindowTo(X(), Window, Client().left() + 90, Client().top() - 60);
    ASSERT_TRUE(
        Eventually([&] { return Frame().topLeft() == before.topLeft() + QPoint(90, -60); }));
    // Under Wine openbox's answer to the move may reach the window as an activation (once in
    // about 16 runs), which confines it anew: there only the activation that follows is checked.
    if (GetParam().Build == TBuild::Linux) {
        EXPECT_TRUE(HeldIn(before)) << "the confinement followed the move";
    }

    ActivateAnother();
    ASSERT_TRUE(Eventually([&] { return Free(); }));
    Activate(X(), Window);
    EXPECT_TRUE(Eventually([&] { return HeldIn(Frame()); })) << "not moved on activation";
}

TEST_P(UnderAWindowManager, MaximiseAndFullScreenRequestsLeaveSizeAndPlace) {
    StartGame();
    const QRect client = Client();
    for (const char* asked : {"_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_MAXIMIZED_VERT",
                              "_NET_WM_STATE_MAXIMIZED_HORZ"}) {
        AskForState(X(), Window, asked);
        Eventually([] { return false; }, std::chrono::milliseconds(300));
        // Wine takes openbox's full-screen place (the corner) as given; the size stays.
        const bool place = GetParam().Build == TBuild::Linux;
        EXPECT_TRUE(Eventually([&] {
            return Client().size() == client.size() && (!place || Client() == client);
        })) << asked
            << " " << Client().x() << "," << Client().y() << " " << Client().width() << "x"
            << Client().height() << " was " << client.x() << "," << client.y();
    }
    EXPECT_EQ(Game->WaitForExit(std::chrono::milliseconds(0)), -1) << "the game ended";
}

// The settings button's caption, "Настройки" with its accelerator underlined: at scale 1 its ink
// is some 54 by 12 pixels; at scale 2 it must be twice as wide and twice as tall, not the scale-1
// glyphs spread over twice the width.
TEST_P(UnderAWindowManager, SettingsButtonCaptionIsDrawnAtTheWindowsScale) {
    StartGame();
    const int f = GetParam().Factor;
    // Right of the glyph, inside the button's edges; ink is what stands clearly off the face,
    // which a style may shade.
    QRect ink;
    auto inked = [&] {
        const QImage caption = Grab(X(), Window, QRect(290 * f, 478 * f, 70 * f, 19 * f));
        const int face = qGray(caption.pixel(caption.width() - 1, caption.height() / 2));
        ink = {};
        for (int y = 0; y < caption.height(); ++y)
            for (int x = 0; x < caption.width(); ++x)
                if (std::abs(qGray(caption.pixel(x, y)) - face) > 40) ink |= QRect(x, y, 1, 1);
        return !ink.isEmpty();
    };
    ASSERT_TRUE(Eventually(inked)) << "no caption";
    EXPECT_NEAR(ink.width(), 54 * f, 4 * f) << ink.width() << "x" << ink.height();
    EXPECT_NEAR(ink.height(), 12 * f, 2 * f) << ink.width() << "x" << ink.height();
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, UnderAWindowManager, ::testing::ValuesIn(ScalesToTest()),
                         [](const auto& info) {
                             return NameOf(info.param.Build) + "Scale" +
                                    std::to_string(info.param.Factor);
                         });

} // namespace
