// The real program under a real window manager (openbox) on its own Xvfb, at scale 1 and 2:
// the pointer is held inside the window's whole outer rectangle, title bar included.
#include "XSession.h"

#include <QRect>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

std::string ProgramPath() {
    const char* installed = std::getenv("KLADUS_PROGRAM");
    return installed && *installed ? installed : KLADUS_PROGRAM_PATH;
}

struct TScale {
    const char* Name;
    int Factor;
};

class UnderAWindowManager : public ::testing::TestWithParam<TScale> {
protected:
    void SetUp() override {
        Server = std::make_unique<TXServer>();
        Manager = std::make_unique<TProgram>(
            "openbox", Server->Name(), std::vector<std::string>{"HOME=" + testing::TempDir()});
        ASSERT_TRUE(Eventually([&] { return WindowManagerRunning(X()); }, std::chrono::seconds(10)))
            << "openbox did not start";
    }

    void StartGame() {
        Game.reset();
        Game = std::make_unique<TProgram>(
            ProgramPath(), Server->Name(),
            std::vector<std::string>{"QT_SCALE_FACTOR=" + std::to_string(GetParam().Factor)});
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; },
                               std::chrono::seconds(20)));
        // Framed, and the frame told: the title bar lies above the client area.
        ASSERT_TRUE(Eventually([&] { return Frame().top() < Client().top(); }));
        // Within the rounding of a centre at scale 2.
        ASSERT_TRUE(Eventually([&] {
            const QPoint off = Frame().center() - Screen;
            return std::abs(off.x()) <= 2 && std::abs(off.y()) <= 2;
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
    // Whether the pointer is held inside Rect, whichever way it is pushed.
    bool HeldIn(const QRect& Rect) {
        const QPoint centre = Rect.center();
        return MovedFrom(centre, -3000, -3000) == Rect.topLeft() &&
               MovedFrom(centre, 3000, 3000) == Rect.bottomRight();
    }
    // Whether the pointer reaches the screen's left edge from the window.
    bool Free() { return MovedFrom(Frame().center(), -3000, 0).x() == 0; }
    // A plain window of the test's own, managed and active.
    XWindow ActivateAnother() {
        const XWindow other = OpenPlainWindow(X(), QRect(10, 10, 120, 80), "other");
        Eventually([&] { return FindWindow(X(), "other") != 0; });
        Activate(X(), other);
        return other;
    }

    const QPoint Screen{1600 / 2, 1200 / 2}; // the centre of the server's screen
    std::unique_ptr<TXServer> Server;
    std::unique_ptr<TProgram> Manager;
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
    EXPECT_EQ(WindowClass(X(), Window), "org.kladus.Kladus") << "as the desktop entry's id";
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
        return QPoint(x, y) == frame.topLeft();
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
    EXPECT_TRUE(HeldIn(before)) << "the confinement followed the move";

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
        EXPECT_TRUE(Eventually([&] { return Client() == client; }))
            << asked << " " << Client().x() << "," << Client().y() << " " << Client().width() << "x"
            << Client().height() << " was " << client.x() << "," << client.y();
    }
    EXPECT_EQ(Game->WaitForExit(std::chrono::milliseconds(0)), -1) << "the game ended";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, UnderAWindowManager,
                         ::testing::Values(TScale{"Scale1", 1}, TScale{"Scale2", 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
