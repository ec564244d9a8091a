// The window's notices of removed rows and levels, heard as a screen reader hears them: through an
// out-of-context event hook and the objects the events name, and what NVDA says of them by its
// rules (NvdaRules.h). The rows are laid out through the
// engine, which a player cannot do at will; the rest is the real window and its messages. (The
// game played from another process with real input is tests/accessibility/WindowsAccessibleTest.)
#include "NvdaRules.h"
#include "ProgramUnit.h"
#include "SetupUnit.h"
#include "WindowTest.h"

#include <gtest/gtest.h>
#include <ole2.h>
#include <oleacc.h>
#include <string>
#include <vector>

namespace {

constexpr long ScoreText = 2, LinesText = 3, LevelText = 4, Alert = 7;

struct THeard {
    DWORD Event;
    long Child;
    std::string Name, Said;
};

std::vector<THeard>* Heard = nullptr;
TNvdaRules* Nvda = nullptr;

// The notices and the counters are ASCII.
std::string Utf8(BSTR Text) {
    std::string utf8;
    for (UINT i = 0; Text && i < SysStringLen(Text); ++i) utf8 += static_cast<char>(Text[i]);
    return utf8;
}

void CALLBACK Record(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG Child, DWORD,
                     DWORD) {
    if (!Heard || Object != OBJID_CLIENT) return;
    std::string reason;
    THeard heard{Event, Child, {}, Nvda->Says(Event, Window, Object, Child, reason)};
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (AccessibleObjectFromEvent(Window, Object, Child, &object, &child) == S_OK && object) {
        BSTR name = nullptr;
        if (object->get_accName(child, &name) == S_OK) heard.Name = Utf8(name);
        SysFreeString(name);
        object->Release();
    }
    Heard->push_back(heard);
}

class AccessibleWindowTest : public ::testing::Test {
protected:
    AccessibleWindowTest() {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        Window.SetSetupForm(&Settings);
        Window.Show(SW_SHOWNORMAL);
        HandlePendingMessages();
        Hook = SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, Record, GetCurrentProcessId(), 0,
                               WINEVENT_OUTOFCONTEXT);
        Heard = &Events;
        Nvda = &Rules;
    }
    ~AccessibleWindowTest() override {
        Heard = nullptr;
        Nvda = nullptr;
        UnhookWinEvent(Hook);
        CoUninitialize();
    }

    // Pumps the thread's messages, where the hook's calls arrive, until one is heard.
    bool Hears(DWORD Event, long Child) {
        for (int pass = 0; pass < 500; ++pass) {
            HandlePendingMessages();
            for (const THeard& heard : Events)
                if (heard.Event == Event && heard.Child == Child) return true;
            Sleep(10);
        }
        return false;
    }
    int Count(DWORD Event, long Child) const {
        int count = 0;
        for (const THeard& heard : Events) count += heard.Event == Event && heard.Child == Child;
        return count;
    }
    std::string NameOf(DWORD Event, long Child) const {
        for (const THeard& heard : Events)
            if (heard.Event == Event && heard.Child == Child) return heard.Name;
        return "<not heard>";
    }
    std::vector<std::string> Said() const {
        std::vector<std::string> said;
        for (const THeard& heard : Events)
            if (!heard.Said.empty()) said.push_back(heard.Said);
        return said;
    }

    TKladusForm Window;
    TSetupForm Settings{Window.Handle()};
    HWINEVENTHOOK Hook = nullptr;
    std::vector<THeard> Events;
    TNvdaRules Rules;
};

struct TRowsCase {
    const char* Name;
    int Rows;
    std::int32_t ScoreBefore;
    int LevelBefore;
    const char* Notice;
    bool NewLevel;
};

class RowsRemoved : public AccessibleWindowTest, public ::testing::WithParamInterface<TRowsCase> {};

TEST_P(RowsRemoved, AreToldOnceWithTheScoreAndAnyNewLevel) {
    TKladus& game = Window.Game();
    game.Score = GetParam().ScoreBefore;
    game.SetLevel(GetParam().LevelBefore);
    game.Redraw();
    HandlePendingMessages();
    // Full rows but for column 5, where the upright bar falls.
    for (int row = 19; row > 19 - GetParam().Rows; --row)
        for (int col = 0; col < TKladus::FieldColumns; ++col)
            game.FieldCell(col, row) = col == 5 ? 0 : 3;
    game.NextFigure = 2;
    game.NewFigure();
    SendMessageW(Window.Handle(), WM_KEYDOWN, VK_UP, 0);
    Events.clear();
    SendMessageW(Window.Handle(), WM_KEYDOWN, VK_SPACE, 0);
    ASSERT_TRUE(Hears(EVENT_SYSTEM_ALERT, Alert));
    ASSERT_TRUE(Hears(EVENT_OBJECT_NAMECHANGE, LinesText));
    EXPECT_EQ(NameOf(EVENT_SYSTEM_ALERT, Alert), GetParam().Notice);
    EXPECT_EQ(Count(EVENT_SYSTEM_ALERT, Alert), 1);
    EXPECT_EQ(Count(EVENT_OBJECT_NAMECHANGE, ScoreText), 1);
    EXPECT_EQ(Count(EVENT_OBJECT_NAMECHANGE, LinesText), 1);
    EXPECT_EQ(NameOf(EVENT_OBJECT_NAMECHANGE, LinesText),
              "Lines: " + std::to_string(GetParam().Rows));
    EXPECT_EQ(Count(EVENT_OBJECT_NAMECHANGE, LevelText), GetParam().NewLevel ? 1 : 0);
    // By NVDA's rules: the notice once, and not the counters, which are not the focus.
    EXPECT_EQ(Said(), std::vector<std::string>{std::string("alert: ") + GetParam().Notice});
}

INSTANTIATE_TEST_SUITE_P(
    AccessibleWindow, RowsRemoved,
    ::testing::Values(TRowsCase{"One", 1, 0, 1, "1 line removed. Score: 110", false},
                      TRowsCase{"FourAndALevel", 4, 0, 1, "4 lines removed. Score: 1510. Level: 2",
                                true},
                      TRowsCase{"TwoIntoTheThirdLevel", 2, 1800, 2,
                                "2 lines removed. Score: 2110. Level: 3", true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(AccessibleWindowTest, ALevelAloneIsToldAsTheLevel) {
    TKladus& game = Window.Game();
    Events.clear();
    game.SetLevel(5);
    game.Redraw();
    ASSERT_TRUE(Hears(EVENT_SYSTEM_ALERT, Alert));
    EXPECT_EQ(NameOf(EVENT_SYSTEM_ALERT, Alert), "Level: 5");
    EXPECT_EQ(NameOf(EVENT_OBJECT_NAMECHANGE, LevelText), "Level: 5");
    EXPECT_EQ(Said(), std::vector<std::string>{"alert: Level: 5"});
}

} // namespace
