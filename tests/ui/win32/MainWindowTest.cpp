#include "GameOver.h"
#include "ProgramUnit.h"
#include "Resources.h"
#include "SetupUnit.h"
#include "TouchGestures.h"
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

// One finger on a touch screen: its pointer messages posted to the window and taken from its queue
// as the program's loop takes them, each with its own time. Wine 8 answers GetPointerType with a
// mouse for every pointer, so the finger's messages are handed to the window as a finger's.
class TouchScreenPlay : public MainWindowTest, public TFingerDriver {
protected:
    TouchScreenPlay() : Entry(TouchGestures::EnterTheStraightFigure(Game())) {}

    void Finger(UINT Message, POINT Client, WORD Flags) {
        ClientToScreen(Handle(), &Client);
        PostMessageW(Handle(), Message, MAKEWPARAM(Id, Flags), MAKELPARAM(Client.x, Client.y));
        MSG message;
        while (PeekMessageW(&message, Handle(), Message, Message, PM_REMOVE))
            Window.FingerMessage(message.message, message.wParam, message.lParam);
    }
    static constexpr WORD Touching = POINTER_MESSAGE_FLAG_INRANGE | POINTER_MESSAGE_FLAG_INCONTACT |
                                     POINTER_MESSAGE_FLAG_PRIMARY |
                                     POINTER_MESSAGE_FLAG_FIRSTBUTTON;
    void Press(int X, int Y) override {
        Finger(WM_POINTERDOWN, {X, Y}, POINTER_MESSAGE_FLAG_NEW | Touching);
    }
    void Move(int X, int Y) override { Finger(WM_POINTERUPDATE, {X, Y}, Touching); }
    void Release(int X, int Y) override {
        Finger(WM_POINTERUP, {X, Y}, POINTER_MESSAGE_FLAG_PRIMARY);
    }
    // The system takes the finger's capture away, which needs no answer from GetPointerType: it
    // goes the whole way through the window.
    void Cancel() override {
        PostMessageW(Handle(), WM_POINTERCAPTURECHANGED, MAKEWPARAM(Id, 0), 0);
        HandlePendingMessages();
    }
    // The lift's time is its message's.
    void Hold(int Ms) override {
        const DWORD pressed = GetTickCount();
        while (GetTickCount() - pressed <= static_cast<DWORD>(Ms)) Sleep(10);
    }

    static constexpr UINT32 Id = 3;
    int Entry = 0;
};

KLADUS_TOUCH_GESTURE_TESTS(TouchScreenPlay);

// Wine has one density for every screen: the window is drawn at twice it, as on a screen of twice
// the density that the window cannot fill at the screen's own factor.
TEST_F(TouchScreenPlay, ACellIsAsWideAsTheWindowShowsIt) {
    RECT suggested;
    GetWindowRect(Handle(), &suggested);
    Send(WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    const int x = 2 * TouchGestures::AsideX, y = 2 * TouchGestures::AsideY;
    Press(x, y);
    Move(x + TouchGestures::TwoCells, y);
    EXPECT_EQ(Game().FigX, Entry + 1);
    Release(x + TouchGestures::TwoCells, y);
}

TEST_F(TouchScreenPlay, ACancelledLiftIsNoTap) {
    using TouchGestures::AsideX, TouchGestures::AsideY;
    Press(AsideX, AsideY);
    Finger(WM_POINTERUP, {AsideX, AsideY},
           POINTER_MESSAGE_FLAG_PRIMARY | POINTER_MESSAGE_FLAG_CANCELED);
    EXPECT_TRUE(FigureUnturned(Game()));
    Press(AsideX, AsideY);
    Release(AsideX, AsideY);
    EXPECT_EQ(Game().FigureCell(2, 1), 2) << "the next touch is a tap again";
}

// The whole way through the window: a pointer the system calls a mouse, as Wine calls them all, is
// left to the system, to come again as mouse messages.
TEST_F(TouchScreenPlay, APointerTheSystemCallsAMouseIsLeftToTheMouseRule) {
    POINT at{TouchGestures::AsideX, TouchGestures::AsideY};
    ClientToScreen(Handle(), &at);
    for (UINT message : {WM_POINTERDOWN, WM_POINTERUP})
        PostMessageW(Handle(), message, MAKEWPARAM(Id, POINTER_MESSAGE_FLAG_PRIMARY),
                     MAKELPARAM(at.x, at.y));
    HandlePendingMessages();
    EXPECT_TRUE(FigureUnturned(Game()));
    EXPECT_TRUE(TouchGestures::NothingDropped(Game()));
}

// Mouse input through the system's own queue, marked as Windows marks what it makes of a finger
// or a pen.
struct TMarkedInput {
    const char* Name;
    ULONG_PTR ExtraInfo;
    bool Played;
};

class MarkedMouseInput : public MainWindowTest, public ::testing::WithParamInterface<TMarkedInput> {
protected:
    MarkedMouseInput() {
        Game().NextFigure = 2;
        Game().NewFigure();
        Entry = Game().FigX;
        // Over field column 5, where the pointer keeps the figure where it entered.
        POINT over{135, 100};
        ClientToScreen(Handle(), &over);
        SetCursorPos(over.x, over.y);
        HandlePendingMessages();
    }

    void Input(DWORD Flags, ULONG_PTR ExtraInfo, POINT Client = {}) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = Flags;
        input.mi.dwExtraInfo = ExtraInfo;
        if (Flags & MOUSEEVENTF_MOVE) {
            ClientToScreen(Handle(), &Client);
            input.mi.dwFlags |= MOUSEEVENTF_ABSOLUTE;
            input.mi.dx = MulDiv(Client.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
            input.mi.dy = MulDiv(Client.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
        }
        SendInput(1, &input, sizeof input);
    }

    // Handles the window's messages until Done says so, for at most ten seconds.
    template <class TDone> bool HandleMessagesUntil(TDone Done) {
        const DWORD start = GetTickCount();
        while (!Done() && GetTickCount() - start < 10000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            HandlePendingMessages();
        }
        return Done();
    }

    int Entry = 0;
};

TEST_P(MarkedMouseInput, PlaysByTheMouseRuleForAPenAloneNotForAFinger) {
    const ULONG_PTR extra = GetParam().ExtraInfo;
    Input(MOUSEEVENTF_MOVE, extra, {60, 100}); // where the pointer keeps a figure at the left wall
    Input(MOUSEEVENTF_LEFTDOWN, extra);
    Input(MOUSEEVENTF_LEFTUP, extra);
    if (GetParam().Played) {
        EXPECT_TRUE(HandleMessagesUntil([&] { return Game().Score > 0; })) << "not dropped";
        EXPECT_EQ(Game().FieldCell(5, 19), 0) << "dropped where it entered: the move was lost";
        return;
    }
    // An unmarked right click after them: once it has turned the figure, they were all handled.
    Input(MOUSEEVENTF_RIGHTDOWN, 0);
    Input(MOUSEEVENTF_RIGHTUP, 0);
    ASSERT_TRUE(HandleMessagesUntil([&] { return Game().FigureCell(2, 1) == 2; }));
    EXPECT_EQ(Game().FigX, Entry);
    EXPECT_EQ(Game().FigY, -1);
    EXPECT_EQ(Game().Score, 0);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, MarkedMouseInput,
                         ::testing::Values(TMarkedInput{"Finger", 0xFF515780, false},
                                           TMarkedInput{"Pen", 0xFF515701, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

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
