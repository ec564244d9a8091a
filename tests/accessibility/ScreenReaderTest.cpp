// The running game as a screen reader reads it: through AT-SPI, on the session bus the test runs
// in (CTest starts it in a session of its own), with the real program on its own Xvfb.
#include "XSession.h"

#include <X11/keysym.h>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <sstream>

namespace {

struct TNode {
    std::string Role, Name, Description;
    bool Showing = false;
};

FILE* StartReader(const char* Command) {
    const std::string command =
        std::string(KLADUS_SYSTEM_PYTHON " " KLADUS_READER " ") + Command + " 2>/dev/null";
    return popen(command.c_str(), "r");
}

// The reader's next line, without its end; false at its end.
bool NextLine(FILE* Reader, std::string& Line) {
    char buffer[512];
    if (!std::fgets(buffer, sizeof buffer, Reader)) return false;
    Line = buffer;
    if (!Line.empty() && Line.back() == '\n') Line.pop_back();
    return true;
}

// What the reader prints: the window, then its children, one a line.
std::vector<TNode> ReadGameWindow() {
    std::vector<TNode> nodes;
    FILE* reader = StartReader("read");
    if (!reader) return nodes;
    std::string line;
    while (NextLine(reader, line)) {
        std::istringstream fields(line);
        TNode node;
        std::string showing;
        std::getline(fields, node.Role, '\t');
        std::getline(fields, node.Name, '\t');
        std::getline(fields, node.Description, '\t');
        std::getline(fields, showing);
        node.Showing = showing == "showing";
        nodes.push_back(node);
    }
    pclose(reader);
    return nodes;
}

// The window's labels by the word they start with ("Score:", "GAME").
std::map<std::string, TNode> Labels(const std::vector<TNode>& Nodes) {
    std::map<std::string, TNode> labels;
    for (const TNode& node : Nodes)
        if (node.Role == "label") labels[node.Name.substr(0, node.Name.find(' '))] = node;
    return labels;
}

class ScreenReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // As a screen reader does when it starts: the toolkits then offer their windows.
        ASSERT_EQ(std::system(KLADUS_SYSTEM_PYTHON " " KLADUS_READER " enable"), 0);
        Server = std::make_unique<TXServer>();
    }
    static void TearDownTestSuite() { Server.reset(); }

    void SetUp() override {
        Game = std::make_unique<TProgram>(KLADUS_PROGRAM_PATH, Server->Name());
        ASSERT_TRUE(Eventually([&] { return (Window = FindWindow(X(), GameCaption)) != 0; },
                               std::chrono::seconds(20)));
        const TGeometry where = GeometryOf(X(), Window);
        MovePointerTo(X(), where.X + 135, where.Y + 250);
        Focus(X(), Window);
        ASSERT_TRUE(Eventually([&] { return Labels(Nodes = ReadGameWindow()).size() == 5; },
                               std::chrono::seconds(20)))
            << "the game window is not on the accessibility bus";
    }

    // Dropped where they enter, the figures stack up to the top within a few dozen drops.
    // Returns how many were dropped.
    int DropUntilGameOver() {
        int drops = 0;
        for (; drops < 60 && !ReadUntil(GameOverShown, std::chrono::milliseconds(0)); ++drops)
            PressKey(X(), XK_space);
        return drops;
    }

    // Reads until Holds is true of a whole reading of the labels (a busy window may answer
    // short), or Bound passes.
    bool ReadUntil(const std::function<bool(std::map<std::string, TNode>&)>& Holds,
                   std::chrono::milliseconds Bound = std::chrono::seconds(5)) {
        return Eventually(
            [&] {
                Read = Labels(ReadGameWindow());
                return Read.size() == 5 && Holds(Read);
            },
            Bound, std::chrono::milliseconds(100));
    }
    static bool GameOverShown(std::map<std::string, TNode>& Labels) {
        return Labels.at("GAME").Showing;
    }

    Display* X() const { return Server->Connection(); }

    static std::unique_ptr<TXServer> Server;
    std::unique_ptr<TProgram> Game;
    XWindow Window = 0;
    std::vector<TNode> Nodes;
    std::map<std::string, TNode> Read;
};

std::unique_ptr<TXServer> ScreenReaderTest::Server;

bool NamesAFigure(const TNode& Next) {
    return Next.Name.size() > std::string("Next: ").size();
}

TEST_F(ScreenReaderTest, ReadsTheWindowAndTheSidePanelOfARunningGame) {
    ASSERT_FALSE(Nodes.empty());
    EXPECT_EQ(Nodes[0].Role, "frame");
    EXPECT_EQ(Nodes[0].Name, "Kladus");
    const auto labels = Labels(Nodes);
    // The whole state, for a screen reader's where-am-I.
    EXPECT_EQ(Nodes[0].Description,
              "Falling-block puzzle. Score: 0. Lines: 0. Level: 1. " + labels.at("Next:").Name);
    EXPECT_TRUE(NamesAFigure(labels.at("Next:"))) << labels.at("Next:").Name;
    EXPECT_EQ(labels.at("Score:").Name, "Score: 0");
    EXPECT_EQ(labels.at("Lines:").Name, "Lines: 0");
    EXPECT_EQ(labels.at("Level:").Name, "Level: 1");
    EXPECT_FALSE(labels.at("GAME").Showing);
    for (const char* shown : {"Next:", "Score:", "Lines:", "Level:"})
        EXPECT_TRUE(labels.at(shown).Showing) << shown;
}

TEST_F(ScreenReaderTest, ReadsGameOverAndTheNewGameAfterIt) {
    DropUntilGameOver();
    ASSERT_TRUE(ReadUntil(GameOverShown));
    EXPECT_EQ(Read.at("GAME").Name, "GAME OVER. Press enter or click mouse for new game");
    EXPECT_EQ(Read.at("Next:").Name, "Next: ") << "the frame shows no preview at game over";
    EXPECT_EQ(Read.at("Level:").Name, "Level: 1");

    PressKey(X(), XK_Return);
    ASSERT_TRUE(ReadUntil([](auto& labels) { return !GameOverShown(labels); }));
    EXPECT_TRUE(NamesAFigure(Read.at("Next:"))) << Read.at("Next:").Name;
    EXPECT_EQ(Read.at("Score:").Name, "Score: 0");
}

// What a screen reader speaks comes from the events: one for each changed text, none for the
// many frames of a drop that change none. A listener that falls behind reads a later name than
// the one its event was sent for (the event carries no text), so the count is what is checked:
// a figure lands once a drop, or now and then by itself while the test reads the window, but a
// text told each frame would be told many times a drop.
TEST_F(ScreenReaderTest, HearsEachChangeOnceAndTheEndOfTheGame) {
    FILE* listener = StartReader("listen");
    ASSERT_NE(listener, nullptr);
    std::string line;
    ASSERT_TRUE(NextLine(listener, line));
    ASSERT_EQ(line, "listening");
    const int drops = DropUntilGameOver();
    std::vector<std::string> heard;
    while (NextLine(listener, line)) heard.push_back(line);
    pclose(listener);

    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "shown\tnotification\tGAME OVER");
    EXPECT_NE(std::find(heard.begin(), heard.end(),
                        "shown\tlabel\tGAME OVER. Press enter or click mouse for new game"),
              heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), "name\tNext: "), heard.end());
    const auto scores = std::count_if(heard.begin(), heard.end(), [](const std::string& Event) {
        return Event.rfind("name\tScore: ", 0) == 0;
    });
    EXPECT_GT(scores, 0) << "no score heard while figures were dropped";
    EXPECT_LE(scores, 2 * drops) << "a score told more often than figures landed";
}

} // namespace
