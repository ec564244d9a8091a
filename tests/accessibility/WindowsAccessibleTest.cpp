// The Windows build as a screen reader on Windows meets it, under Wine on the test's own X server
// with openbox: a recorder of the test's own (win32/EventRecorder.cpp), started before the game as
// a screen reader is, hears the game window's accessibility events from another process and reads
// the objects they name, while the test plays with real X input. What NVDA, JAWS or Narrator then
// say is theirs, and needs Windows: this is what they are given to say it from, and, by NVDA's own
// rules as the recorder applies them (win32/NvdaRules.h), what NVDA says of it.
#include "Builds.h"
#include "XSession.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string Recorder = KLADUS_MSAA_RECORDER;

// The client object's children, as the game numbers them.
enum : long { Self, NextText, ScoreText, LinesText, LevelText, GameOverText, SetupButton, Alert };
constexpr long ClientObject = -4; // OBJID_CLIENT

// One event as the recorder heard it, what it read of the object it names, and what NVDA says of
// it ("kind: words", empty for nothing).
struct TEvent {
    std::string Kind;
    long Object = 0, Child = 0;
    std::string Name, Description, Said;
};

std::string Text(const fs::path& File) {
    std::ifstream in(File);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The recorder's events in the order they came, each with what was read of it.
std::vector<TEvent> EventsIn(const std::string& Log) {
    std::vector<TEvent> events;
    std::map<int, std::size_t> byNumber;
    std::istringstream lines(Log);
    std::string line;
    const std::regex entry("^(\\d+) (\\S+) (-?\\d+) (-?\\d+)$");
    const std::regex read("^(\\d+) (name|description|says) (.*)$");
    std::smatch match;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, match, read) && byNumber.count(std::stoi(match[1]))) {
            TEvent& event = events[byNumber[std::stoi(match[1])]];
            (match[2] == "name"   ? event.Name
             : match[2] == "says" ? event.Said
                                  : event.Description) = match[3];
        } else if (std::regex_match(line, match, entry)) {
            byNumber[std::stoi(match[1])] = events.size();
            events.push_back({match[2], std::stol(match[3]), std::stol(match[4]), {}, {}, {}});
        }
    }
    return events;
}

class WindowsAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kladus-msaa-XXXXXX").string();
        Folder = mkdtemp(pattern.data());
        Manager = std::make_unique<TProgram>("openbox", Server.Name(),
                                             std::vector<std::string>{"HOME=" + Folder.string()});
        ASSERT_TRUE(Eventually([&] { return WindowManagerRunning(X()); }, 10s));
        Launcher = std::make_unique<TGameLauncher>(TBuild::Windows, Server.Name(), Percent());
        Listener = Launcher->StartWindowsProgram({Recorder, "nvda", WinePath("events.log")});
        ASSERT_TRUE(Eventually([&] { return Log().rfind("ready ", 0) == 0; }, 60s))
            << "the recorder did not start";
        Game = Launcher->Start();
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; }, 30s));
        ASSERT_TRUE(Eventually([&] { return GeometryOf(X(), Window).Width > 1; }));
        Where = GeometryOf(X(), Window);
        // Over field column 5, where the pointer keeps an entering figure where it is.
        MovePointerTo(X(), Where.X + 135, Where.Y + 250);
        Focus(X(), Window);
        ASSERT_TRUE(Eventually([&] { return Count("focus", Self) > 0; }, 20s)) << Log();
    }
    void TearDown() override {
        if (Window) RequestClose(X(), Window);
        if (Game) {
            EXPECT_EQ(Game->WaitForExit(20s), 0) << Log();
        }
        Listener.reset();
        Launcher.reset();
        std::error_code ignored;
        fs::remove_all(Folder, ignored);
    }

    // The desktop's scale, which the Windows build takes from the screen's dots per inch.
    virtual int Percent() const { return 100; }
    Display* X() const { return Server.Connection(); }
    // A file of the test's folder as a Windows program names it: Wine's drive Z is the root.
    std::string WinePath(const std::string& Name) const { return "Z:" + (Folder / Name).string(); }
    std::string Log() const { return Text(Folder / "events.log"); }
    std::vector<TEvent> Events() const { return EventsIn(Log()); }
    int Count(const std::string& Kind, long Child, const std::string& Name = ".*") const {
        const std::regex name(Name);
        const std::vector<TEvent> events = Events();
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const TEvent& E) {
            return E.Kind == Kind && E.Object == ClientObject && E.Child == Child &&
                   std::regex_match(E.Name, name);
        }));
    }
    // What NVDA says, in the order it says it, of the events from the First on; its telling of the
    // window's focus, which the window manager may give it again meanwhile, left out.
    std::vector<std::string> Said(std::size_t First = 0) const {
        std::vector<std::string> said;
        const std::vector<TEvent> events = Events();
        for (std::size_t i = First; i < events.size(); ++i)
            if (!events[i].Said.empty() && events[i].Kind != "focus")
                said.push_back(events[i].Said);
        return said;
    }
    // Waits until an event of the kind, on the child, is heard and its name read matching Name.
    bool Hears(const std::string& Kind, long Child, const std::string& Name,
               std::chrono::milliseconds Bound = 10s) const {
        return Eventually([&] { return Count(Kind, Child, Name) > 0; }, Bound);
    }

    // The window's tree as the recorder reads it, a line each. Its requests go through the game's
    // messages after every event it sent before, so the events log holds them all by then.
    std::string Tree() {
        const std::unique_ptr<TProgram> reader =
            Launcher->StartWindowsProgram({Recorder, "tree", WinePath("tree.log")});
        EXPECT_EQ(reader->WaitForExit(60s), 0);
        return Text(Folder / "tree.log");
    }

    fs::path Folder;
    TXServer Server;
    std::unique_ptr<TProgram> Manager;
    std::unique_ptr<TGameLauncher> Launcher;
    std::unique_ptr<TProgram> Listener, Game;
    XWindow Window = 0;
    TGeometry Where{};
};

const std::string AnyFigure = "(T shape|straight bar|J shape|L shape|square|S shape|Z shape)";

TEST_F(WindowsAccessibleTest, TellsTheWholeStateWhenTheWindowTakesTheFocus) {
    const std::vector<TEvent> events = Events();
    const auto focus = std::find_if(events.begin(), events.end(), [](const TEvent& E) {
        return E.Kind == "focus" && E.Object == ClientObject && E.Child == Self;
    });
    ASSERT_NE(focus, events.end()) << Log();
    // The description is read after the name.
    ASSERT_TRUE(Eventually([&] { return !Events()[focus - events.begin()].Description.empty(); }));
    const TEvent read = Events()[focus - events.begin()];
    EXPECT_EQ(read.Name, "Kladus");
    EXPECT_TRUE(std::regex_match(
        read.Description,
        std::regex("Falling-block puzzle\\. Score: 0\\. Lines: 0\\. Level: 1\\. Next: " +
                   AnyFigure)))
        << read.Description;
    // NVDA, which reads the window through these objects, says both.
    ASSERT_TRUE(Eventually([&] { return !Events()[focus - events.begin()].Said.empty(); }))
        << Log();
    EXPECT_EQ(Events()[focus - events.begin()].Said, "focus: Kladus " + read.Description);
    // Once, however often the system tells of the same focus.
    const std::vector<TEvent> now = Events();
    EXPECT_EQ(std::count_if(now.begin(), now.end(),
                            [](const TEvent& E) { return E.Kind == "focus" && !E.Said.empty(); }),
              1)
        << Log();
}

// A window with a UI Automation provider of its own is read by NVDA through UI Automation alone,
// which drops every event above and leaves the provider: the window leaves UI Automation to the
// system, whose proxy reads the same objects.
TEST_F(WindowsAccessibleTest, TheWindowClaimsNoUiAutomationProviderOfItsOwn) {
    const std::string tree = "\n" + Tree();
    // NVDA's own question, where the system answers it (Wine 8 has it as a stub).
    EXPECT_TRUE(std::regex_search(
        tree, std::regex("\nautomation root none server-side (false|unasked on Wine 8\\S*)\n")))
        << tree;
}

TEST_F(WindowsAccessibleTest, TreeHoldsTheFrameTextsTheButtonAndTheAlertInTheirPlaces) {
    const std::string tree = "\n" + Tree();
    // Role numbers: client 10, static text 41, push button 43, alert 8. States: unavailable 0x1,
    // focused 0x4, read-only 0x40, invisible 0x8000, focusable 0x100000.
    const std::vector<std::string> expected = {
        "child 0 role=10 state=0x100004 place=0,0,377,502 hit=0 next=none previous=none",
        "child 0 name=Kladus",
        "child 1 role=41 state=0x40 place=251,1,125,20 hit=1 next=2 previous=none",
        "child 2 role=41 state=0x40 place=251,175,125,20 hit=2 next=3 previous=1",
        "child 2 name=Score: 0", "child 3 name=Lines: 0", "child 4 name=Level: 1",
        "child 5 role=41 state=0x8040 place=0,0,251,501 hit=0 next=6 previous=4",
        "child 5 name=GAME OVER. Press enter or click mouse for new game",
        "child 6 role=43 state=0x1 place=264,475,99,25 hit=6 next=7 previous=5",
        "child 6 name=Настройки",
        "child 7 role=8 state=0x8040 place=0,0,377,502 hit=0 next=none previous=6",
        "first=1 last=7 outside=none",
        // Not supported: value, default action, spatial moves, changing a name; a bad child id.
        "value=0x80020003 action=0x80020003 up=0x80004001 unknown-child=0x80070057 "
        "set-name=0x80004001"};
    for (const std::string& line : expected)
        EXPECT_NE(tree.find("\n" + line + "\n"), std::string::npos) << line << "\n" << tree;
    // UI Automation's own client, through the system's proxy of the client object, as Narrator
    // reads it; Wine 8 has no such proxy, and no node for the window.
    const bool wine8 = tree.find(" unasked on Wine 8") != std::string::npos;
    EXPECT_NE(tree.find(wine8 ? "\nautomation unread 0x80004001\n" : "\nautomation name=Kladus "),
              std::string::npos)
        << tree;
    EXPECT_TRUE(std::regex_search(tree, std::regex("\nwindow \\d+ \\d+ children 7 focus 0\n")))
        << tree;
    EXPECT_TRUE(std::regex_search(tree, std::regex("\nchild 1 name=Next: " + AnyFigure + "\n")))
        << tree;
    EXPECT_TRUE(std::regex_search(
        tree, std::regex("\nchild 0 description=Falling-block puzzle\\. Score: 0\\. Lines: 0\\. "
                         "Level: 1\\. Next: " +
                         AnyFigure + "\n")))
        << tree;
}

TEST_F(WindowsAccessibleTest, ADropIsToldOnceItLandsAndNotFrameByFrame) {
    const std::size_t before = Events().size();
    PressKey(X(), XK_space);
    ASSERT_TRUE(Hears("namechange", ScoreText, "Score: [1-9][0-9]*")) << Log();
    Tree(); // every event the drop made has been heard by now
    std::vector<TEvent> events = Events();
    events.erase(events.begin(), events.begin() + static_cast<long>(before));
    std::string heard;
    for (const TEvent& event : events)
        heard += event.Kind + " " + std::to_string(event.Child) + " " + event.Name + "\n";
    // The score once, and the preview once if the next figure is another (one in seven is the
    // same); rows are not removed by a first figure. (The window's focus, which the window manager
    // may give it again meanwhile, is not the drop's.)
    int scores = 0, previews = 0, others = 0;
    for (const TEvent& event : events) {
        if (event.Object != ClientObject || event.Kind == "focus") continue;
        const bool named = event.Kind == "namechange";
        scores += named && event.Child == ScoreText;
        previews += named && event.Child == NextText;
        others += !named || (event.Child != ScoreText && event.Child != NextText);
    }
    EXPECT_EQ(scores, 1) << heard;
    EXPECT_LE(previews, 1) << heard;
    EXPECT_EQ(others, 0) << heard;
    // The texts are not the focus: NVDA says nothing of the drop.
    EXPECT_EQ(Said(before), std::vector<std::string>{}) << Log();
}

TEST_F(WindowsAccessibleTest, TellsTheEndWithItsHintAndANewGameOnceEach) {
    // Once UI Automation's root has been asked for, as Narrator does, and left to the system, on a
    // system with or without UI Automation's notifications (Wine 8 has none, Wine 10 has them):
    // the game plays on, and tells through the alert alone.
    EXPECT_EQ(Log().rfind("ready notifications ", 0), 0u) << Log();
    Tree();
    const std::string end = "GAME OVER\\. Press enter or click mouse for new game";
    for (int drop = 0; drop < 60 && Count("alert", Alert) == 0; ++drop) {
        PressKey(X(), XK_space);
        Eventually([&] { return Count("alert", Alert) > 0; }, 150ms);
    }
    ASSERT_TRUE(Hears("alert", Alert, end)) << Log();
    EXPECT_TRUE(Hears("show", GameOverText, end)) << Log();
    PressKey(X(), XK_Return);
    ASSERT_TRUE(Hears("alert", Alert, "New game\\. Level: 1")) << Log();
    EXPECT_TRUE(Hears("hide", GameOverText, end)) << Log();
    Tree();
    EXPECT_EQ(Count("alert", Alert), 2) << Log();
    EXPECT_EQ(Count("alert", Alert, end), 1) << Log();
    // By NVDA's rules each is said once, and nothing else the game did meanwhile.
    EXPECT_EQ(Said(),
              (std::vector<std::string>{"alert: GAME OVER. Press enter or click mouse for new game",
                                        "alert: New game. Level: 1"}))
        << Log();
}

// At 192 dots per inch every frame pixel is a block of 2 x 2: the places are the screen's.
class WindowsAccessibleAtTwiceTest : public WindowsAccessibleTest {
protected:
    int Percent() const override { return 200; }
};

TEST_F(WindowsAccessibleAtTwiceTest, PlacesAreInScreenPixelsAtTheWindowsFactor) {
    const std::string tree = "\n" + Tree();
    for (const char* line : {"child 0 role=10 state=0x100004 place=0,0,754,1004 hit=0",
                             "child 2 role=41 state=0x40 place=502,350,250,40 hit=2",
                             "child 6 role=43 state=0x1 place=528,950,198,50 hit=6",
                             "child 7 role=8 state=0x8040 place=0,0,754,1004 hit=0"})
        EXPECT_NE(tree.find("\n" + std::string(line) + " "), std::string::npos) << line << "\n"
                                                                                << tree;
}

} // namespace
