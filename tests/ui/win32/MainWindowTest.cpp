#include "GameOver.h"
#include "ProgramUnit.h"
#include "Resources.h"
#include "SetupUnit.h"
#include "WindowTest.h"

#include <gtest/gtest.h>

namespace {

class MainWindowTest : public ::testing::Test {
protected:
    MainWindowTest() {
        Window.SetSetupForm(&Settings);
        Window.Show(SW_SHOWNORMAL);
        HandlePendingMessages();
    }

    TKladus& Game() { return Window.Game(); }
    HWND Handle() const { return Window.Handle(); }
    // A message as the system hands it to the window.
    void Send(UINT Message, WPARAM W = 0, LPARAM L = 0) { SendMessageW(Handle(), Message, W, L); }
    // Over field column 5, where the pointer keeps a figure at its entry column.
    void Click(UINT ButtonDown) { Send(ButtonDown, 0, MAKELPARAM(135, 100)); }

    // Whether the window shows the engine's last frame, but under the settings button.
    bool ShowsTheLastFrame() {
        const RECT button = PlaceOf(Window.SetupBtn());
        HDC window = GetDC(Handle());
        int differing = 0;
        for (int y = 0; y < Game().Height(); y += 3)
            for (int x = 0; x < Game().Width(); x += 3) {
                const POINT at{x, y};
                if (PtInRect(&button, at)) continue;
                const TColor frame = Game().Buffer().Pixel(x, y);
                const COLORREF shown = GetPixel(window, x, y);
                differing += shown != RGB((frame >> 16) & 0xFF, (frame >> 8) & 0xFF, frame & 0xFF);
            }
        ReleaseDC(Handle(), window);
        return differing == 0;
    }

    TKladusForm Window;
    TSetupForm Settings{Window.Handle()};
};

TEST_F(MainWindowTest, HasTheCaptionAFixedBorderAndAClientAreaOneLargerThanTheFrame) {
    EXPECT_EQ(TextOf(Handle()), "-=[KLADUS by moltrek]=-");
    RECT client;
    GetClientRect(Handle(), &client);
    EXPECT_EQ(client.right, 377);
    EXPECT_EQ(client.bottom, 502);
    const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME) << "resizable";
    EXPECT_NE(GetClassLongPtrW(Handle(), GCLP_HICON), 0);

    Send(WM_SYSCOMMAND, SC_MAXIMIZE);
    EXPECT_FALSE(IsZoomed(Handle()));
    GetClientRect(Handle(), &client);
    EXPECT_EQ(client.right, 377);
}

TEST_F(MainWindowTest, IsCentredOnTheWorkArea) {
    RECT outer, work;
    GetWindowRect(Handle(), &outer);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_LE(std::abs((outer.left + outer.right) - (work.left + work.right)), 1);
    EXPECT_LE(std::abs((outer.top + outer.bottom) - (work.top + work.bottom)), 1);
}

struct TDensityChange {
    const char* Name;
    UINT Dpi;
    int Factor; // on the tests' 1600 x 1200 screen
};

class MovedToAnotherDensity : public MainWindowTest,
                              public ::testing::WithParamInterface<TDensityChange> {};

// Wine gives every screen one density and so never sends the message itself: the test does, as
// Windows does when the window moves to a screen of another density.
TEST_P(MovedToAnotherDensity, TakesTheFactorThatFitsAndStaysInsideTheWorkArea) {
    RECT work, suggested;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(Handle(), &suggested);
    Send(WM_DPICHANGED, MAKEWPARAM(GetParam().Dpi, GetParam().Dpi),
         reinterpret_cast<LPARAM>(&suggested));
    RECT client, outer;
    GetClientRect(Handle(), &client);
    GetWindowRect(Handle(), &outer);
    EXPECT_EQ(client.right, 377 * GetParam().Factor);
    EXPECT_EQ(client.bottom, 502 * GetParam().Factor);
    EXPECT_GE(outer.left, work.left);
    EXPECT_GE(outer.top, work.top);
    EXPECT_LE(outer.right, work.right);
    EXPECT_LE(outer.bottom, work.bottom);
    const RECT button = PlaceOf(Window.SetupBtn());
    EXPECT_EQ(button.right, client.right - 14 * GetParam().Factor) << "anchored at the factor";
    EXPECT_EQ(button.bottom - button.top, 25 * GetParam().Factor);
}

INSTANTIATE_TEST_SUITE_P(MainWindowTest, MovedToAnotherDensity,
                         ::testing::Values(TDensityChange{"Twice", 192, 2},
                                           TDensityChange{"ThreeTimesTooTallForTheScreen", 288, 2},
                                           TDensityChange{"BackToOne", 96, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, SettingsButtonIsAnchoredGreyedAndOpensNothing) {
    HWND button = Window.SetupBtn();
    const RECT place = PlaceOf(button);
    EXPECT_EQ(place.left, 264);
    EXPECT_EQ(place.top, 475);
    EXPECT_EQ(place.right - place.left, 99);
    EXPECT_EQ(place.bottom - place.top, 25);
    EXPECT_EQ(TextOf(button), "&Настройки");
    EXPECT_FALSE(IsWindowEnabled(button));
    EXPECT_TRUE(IsWindowVisible(button));
    EXPECT_EQ(GetFocus(), Handle()) << "the keys go to the window";
    SetCursorPos(0, 0);
    const POINT over = {(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    POINT atScreen = over;
    ClientToScreen(Handle(), &atScreen);
    SetCursorPos(atScreen.x, atScreen.y);
    Send(WM_SETCURSOR, reinterpret_cast<WPARAM>(Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND)) << "a hand over the button";

    // A click where the button is, through the system's own input; were the settings window to
    // open, it would be closed again, so that the test ends.
    static HWND settings;
    static bool opened;
    settings = Settings.Handle();
    opened = false;
    const UINT_PTR closer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
        if (!IsWindowVisible(settings)) return;
        opened = true;
        SendMessageW(GetDlgItem(settings, IDC_BITBTN1), BM_CLICK, 0, 0);
    });
    POINT centre{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ClientToScreen(Handle(), &centre);
    SetCursorPos(centre.x, centre.y);
    INPUT click[2]{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, click, sizeof(INPUT));
    for (int pass = 0; pass < 20; ++pass) {
        HandlePendingMessages();
        Sleep(10);
    }
    KillTimer(nullptr, closer);
    EXPECT_FALSE(opened);
    EXPECT_GT(Game().Score, 0) << "a disabled button leaves the press to the window: a drop";
}

// The disabled look: the second glyph, grey, drawn 10 pixels before the caption.
TEST_F(MainWindowTest, SettingsButtonShowsItsDisabledGlyph) {
    const RECT place = PlaceOf(Window.SetupBtn());
    int grey = 0, black = 0;
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.left + 40; ++x) {
            const COLORREF shown = ShownAt(Handle(), x, y);
            grey += shown == RGB(0x80, 0x80, 0x80);
            black += shown == RGB(0, 0, 0);
        }
    EXPECT_GT(grey, 30);
    EXPECT_EQ(black, 0) << "the glyph of the enabled look";
}

TEST_F(MainWindowTest, FirstFrameIsShownWithTheWindow) {
    EXPECT_TRUE(ShowsTheLastFrame());
    EXPECT_EQ(Game().Level(), 1);
    EXPECT_EQ(Game().FigY, -1);
}

struct TKeyCase {
    const char* Name;
    WPARAM Key;
    int FigX, FigY;
};

class KeyReachesTheEngine : public MainWindowTest,
                            public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(KeyReachesTheEngine, AsItsVirtualKeyCode) {
    Game().NextFigure = 3;
    Game().NewFigure();
    Send(WM_KEYDOWN, GetParam().Key);
    EXPECT_EQ(Game().FigX, GetParam().FigX);
    EXPECT_EQ(Game().FigY, GetParam().FigY);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, KeyReachesTheEngine,
                         ::testing::Values(TKeyCase{"Left", VK_LEFT, 2, -1},
                                           TKeyCase{"Right", VK_RIGHT, 4, -1},
                                           TKeyCase{"Down", VK_DOWN, 3, 0},
                                           TKeyCase{"Tab", VK_TAB, 3, -1},
                                           TKeyCase{"Letter", 'A', 3, -1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(MainWindowTest, SpaceDropsUpTurnsAndEnterStartsAgain) {
    Game().NextFigure = 2;
    Game().NewFigure();
    Send(WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Game().FigureCell(2, 1), 2);
    Send(WM_KEYDOWN, VK_SPACE);
    EXPECT_EQ(Game().FieldCell(5, 19), 2);
    Send(WM_KEYDOWN, VK_RETURN);
    EXPECT_EQ(Game().FieldCell(5, 19), 0);
}

TEST_F(MainWindowTest, PointerMovesSteerTheFigure) {
    Game().NextFigure = 3;
    Game().NewFigure();
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(60, 100));
    EXPECT_EQ(Game().FigX, 0);
    Send(WM_MOUSEMOVE, 0, MAKELPARAM(135, 100));
    EXPECT_EQ(Game().FigX, 3);
}

TEST_F(MainWindowTest, ButtonsDropAndTurnWhileAGameRuns) {
    Game().NextFigure = 2;
    Game().NewFigure();
    Click(WM_RBUTTONDOWN);
    EXPECT_EQ(Game().FigureCell(2, 1), 2);
    Click(WM_MBUTTONDOWN);
    EXPECT_EQ(Game().FigY, -1);
    Click(WM_LBUTTONDOWN);
    EXPECT_EQ(Game().FieldCell(5, 19), 2);
}

class ClickAtGameOver : public MainWindowTest, public ::testing::WithParamInterface<UINT> {};

TEST_P(ClickAtGameOver, StartsANewGameAndNothingElse) {
    EndGame(Game());
    ASSERT_TRUE(Game().GameOver());
    Click(GetParam());
    EXPECT_FALSE(Game().GameOver());
    EXPECT_EQ(Game().FigY, -1); // not dropped
    EXPECT_EQ(Game().Score, 0);
    EXPECT_TRUE(FigureUnturned(Game())) << "the new figure was turned";
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClickAtGameOver,
                         ::testing::Values(WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN));

TEST_F(MainWindowTest, PaintShowsTheLastFrameWithoutComposingANewOne) {
    Game().FieldCell(0, 19) = 7; // not yet redrawn
    RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_TRUE(ShowsTheLastFrame());
    EXPECT_NE(Game().Buffer().Pixel(12, 487), clRed);
}

TEST_F(MainWindowTest, ClosingTheWindowEndsTheMessageLoopWithStatusZero) {
    Send(WM_CLOSE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 0u);
    EXPECT_EQ(Window.Handle(), nullptr);
}

} // namespace
