/*
 * Builds a real TSetupForm over an owner window that is never shown, and checks its layout,
 * colours, texts, tab order, focus and modal showing through Win32 calls. The fixture makes a
 * fresh owner and form for each test. ShowModal holds the thread until the window closes, so
 * checks on the shown window go through WhileShown: it stores them in WhileUp, sets a timer and
 * enters ShowModal. The timer's callback then runs the checks and clicks the close button, which
 * lets ShowModal return.
 */
#include "Resources.h"
#include "SetupUnit.h"
#include "WindowTest.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// A timer callback takes no data of the caller's, so the work reaches RunWhileUp through this
// variable. It holds one piece of work at a time.
std::function<void()> WhileUp;

void CALLBACK RunWhileUp(HWND, UINT, UINT_PTR Timer, DWORD) {
    // A timer repeats until killed. It is killed before the work, so that messages handled during
    // the checks cannot start them a second time.
    KillTimer(nullptr, Timer);
    WhileUp();
}

class SetupWindowTest : public ::testing::Test {
protected:
    SetupWindowTest() {
        Owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
        Settings = std::make_unique<TSetupForm>(Owner);
    }
    ~SetupWindowTest() override {
        // The form goes while its owner still exists, since Windows destroys owned windows along
        // with their owner.
        Settings.reset();
        DestroyWindow(Owner);
    }

    HWND Control(int Id) const { return GetDlgItem(Settings->Handle(), Id); }
    bool Checked(int Id) const {
        return SendMessageW(Control(Id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }

    // Shows the window modally, runs Inside while it is up, then closes it with its button.
    void WhileShown(const std::function<void()>& Inside) {
        // The lambda refers to Inside, which lives only as long as this call; the timer that runs
        // it is gone by the time ShowModal returns.
        WhileUp = [&] {
            Inside();
            SendMessageW(Control(IDC_BITBTN1), BM_CLICK, 0, 0);
        };
        // Set before ShowModal, which does not return while the window is up. With no window
        // given, the system picks the timer's id and passes it to the callback.
        SetTimer(nullptr, 0, 0, RunWhileUp);
        Settings->ShowModal();
    }

    HWND Owner;
    std::unique_ptr<TSetupForm> Settings;
};

// Place is in pixels of the parent's client area, right and bottom exclusive: {48, 160, 153, 185}
// is 105 wide and 25 high.
struct TControl {
    const char* Name;
    int Id;
    RECT Place;
    const char* Text;
};

class SetupControl : public SetupWindowTest, public ::testing::WithParamInterface<TControl> {};

// Laid out in dialog units: with MS Sans Serif 8 pt each edge lies within a pixel of its place.
TEST_P(SetupControl, StandsWhereTheFormPutsIt) {
    HWND control = Control(GetParam().Id);
    ASSERT_NE(control, nullptr);
    const RECT place = PlaceOf(control);
    const RECT& asked = GetParam().Place;
    EXPECT_LE(std::abs(place.left - asked.left), 1);
    EXPECT_LE(std::abs(place.top - asked.top), 1);
    EXPECT_LE(std::abs(place.right - asked.right), 1);
    EXPECT_LE(std::abs(place.bottom - asked.bottom), 1);
    EXPECT_EQ(TextOf(control), GetParam().Text);
}

// The last argument names each case after its control, so a failure reads as BitBtn1 rather than
// as an index.
INSTANTIATE_TEST_SUITE_P(
    SetupWindow, SetupControl,
    ::testing::Values(TControl{"BitBtn1", IDC_BITBTN1, {48, 160, 153, 185}, "&Закрыть"},
                      TControl{"RadioGroup1", IDC_RADIOGROUP1, {16, 48, 153, 121}, "[ Управление]"},
                      TControl{"StaticText1", IDC_STATICTEXT1, {8, 0, 66, 17}, "StaticText1"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SetupWindowTest, IsABorderlessWhiteWindowOfItsOwnSize) {
    HWND window = Settings->Handle();
    EXPECT_FALSE(IsWindowVisible(window));
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 228);
    EXPECT_EQ(client.bottom, 213);
    EXPECT_EQ(outer.right - outer.left, 228) << "a border or caption";
    EXPECT_EQ(outer.bottom - outer.top, 213) << "a border or caption";
    EXPECT_TRUE(GetWindowLongPtrW(Control(IDC_STATICTEXT1), GWL_STYLE) & WS_BORDER);

    WhileShown([&] {
        // Paints at once what is still due, because the pixels are read before control returns to
        // the message loop.
        UpdateWindow(window);
        EXPECT_EQ(ShownAt(window, 114, 140), RGB(255, 255, 255)) << "the window colour";
        EXPECT_EQ(ShownAt(window, 0, 106), RGB(0, 0, 0)) << "Shape1's outline";
        EXPECT_EQ(ShownAt(window, 227, 106), RGB(0, 0, 0)) << "Shape1's outline";
        EXPECT_EQ(ShownAt(window, 114, 212), RGB(0, 0, 0)) << "Shape1's outline";
        EXPECT_EQ(ShownAt(window, 1, 1), RGB(255, 255, 255)) << "Shape1's rounded corner";
        // StaticText1: blue behind yellow letters.
        int blue = 0, yellow = 0;
        // These 13 rows of 54 points, 702 in all, lie inside the control's border. Only exact
        // colours count, so a blended edge of a letter adds to neither sum.
        for (int y = 2; y < 15; ++y)
            for (int x = 10; x < 64; ++x) {
                blue += ShownAt(window, x, y) == RGB(0, 0, 255);
                yellow += ShownAt(window, x, y) == RGB(255, 255, 0);
            }
        EXPECT_GT(blue, 300);
        EXPECT_GT(yellow, 30);
    });
}

// Each text, in the font the control draws with, fits the room the control gives it.
TEST_F(SetupWindowTest, EveryTextFitsItsControl) {
    struct TRoom {
        int Id;
        int Margin; // what the control itself takes of its width: circle, frame, indent
    };
    const int circle = GetSystemMetrics(SM_CXMENUCHECK) + 4;
    for (const TRoom room : {TRoom{IDC_RADIOGROUP1_ITEM0, circle},
                             {IDC_RADIOGROUP1_ITEM1, circle},
                             {IDC_RADIOGROUP1_ITEM2, circle},
                             {IDC_STATICTEXT1, 2},
                             {IDC_RADIOGROUP1, 16},
                             {IDC_BITBTN1, 18 + 4 + 8}}) {
        HWND control = Control(room.Id);
        HDC dc = GetDC(control);
        // A fresh device context has the system font, so the control's own must be selected before
        // measuring; the former one is put back before the release.
        HGDIOBJ former =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
        std::wstring text(64, L'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), 64)));
        RECT measured{};
        // DT_CALCRECT draws nothing and only sets the rectangle. The & of a shortcut is not
        // counted in the width.
        DrawTextW(dc, text.c_str(), -1, &measured, DT_CALCRECT | DT_SINGLELINE);
        TEXTMETRICW metrics;
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, former);
        ReleaseDC(control, dc);
        const RECT place = PlaceOf(control);
        // The close button's margin is 18 + 4 + 8 = 30, which leaves about 75 of its 105 pixels
        // for the text.
        EXPECT_LE(measured.right + room.Margin, place.right - place.left) << TextOf(control);
        EXPECT_LE(metrics.tmHeight, place.bottom - place.top) << TextOf(control);
        // The metrics describe the font the system really chose, which may differ from the one
        // asked for.
        EXPECT_EQ(metrics.tmCharSet, RUSSIAN_CHARSET) << "a face without Cyrillic letters";
    }
}

TEST_F(SetupWindowTest, OffersThreeModesWithNoneChosen) {
    const char* texts[] = {"Клавиатура и мышь", "Клавиатура", "Мышь"};
    for (int i = 0; i < 3; ++i) {
        // Relies on the three items having consecutive ids in the order of the texts.
        EXPECT_EQ(TextOf(Control(IDC_RADIOGROUP1_ITEM0 + i)), texts[i]);
        EXPECT_FALSE(Checked(IDC_RADIOGROUP1_ITEM0 + i));
    }
}

TEST_F(SetupWindowTest, CloseButtonComesFirstInTheTabOrderThenTheGroup) {
    WhileShown([&] {
        EXPECT_EQ(GetFocus(), Control(IDC_BITBTN1));
        EXPECT_EQ(GetNextDlgTabItem(Settings->Handle(), Control(IDC_BITBTN1), FALSE),
                  Control(IDC_RADIOGROUP1_ITEM0));
    });
}

// Made hidden as the game starts, the window leaves the focus with the game until it shows: a
// screen reader would otherwise tell of a button that is not there, then of the game anew.
TEST_F(SetupWindowTest, TakesNoFocusUntilItShows) {
    HWND game = CreateWindowExW(0, L"STATIC", L"game", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFocus(game);
    // Unless the game has the focus first, the check below would prove nothing.
    ASSERT_EQ(GetFocus(), game);
    {
        // The inner scope ends the form before its owner window is destroyed.
        const TSetupForm hidden(game);
        EXPECT_EQ(GetFocus(), game);
    }
    DestroyWindow(game);
}

TEST_F(SetupWindowTest, ShowsModallyAndKeepsTheChoiceBetweenShowings) {
    WhileShown([&] {
        EXPECT_TRUE(IsWindowVisible(Settings->Handle()));
        EXPECT_FALSE(IsWindowEnabled(Owner)) << "the owner takes input meanwhile";
        SendMessageW(Control(IDC_RADIOGROUP1_ITEM2), BM_CLICK, 0, 0);
    });
    EXPECT_FALSE(IsWindowVisible(Settings->Handle()));
    EXPECT_TRUE(IsWindowEnabled(Owner));
    // Shows the same form again: closing has only hidden it, so its handle and the chosen button
    // remain.
    WhileShown([&] {
        EXPECT_TRUE(Checked(IDC_RADIOGROUP1_ITEM2));
        EXPECT_FALSE(Checked(IDC_RADIOGROUP1_ITEM0));
    });
}

} // namespace
