// What every system's window tells a screen reader of each step of a game.
#include "GameFacts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Two neighbouring frames and the notice that must come of them. Empty Title and Details mean the
// player is told nothing, as after a plain landing.
struct TNoticeCase {
    const char* Step;
    TGameFacts Before, Now;
    const char* Title;
    const char* Details;
};

class NoticeOfAStep : public ::testing::TestWithParam<TNoticeCase> {};

TEST_P(NoticeOfAStep, SaysWhatAPlayerMustHear) {
    // The line count is told as a difference, 8 to 12 as "4 lines removed", but the score and the
    // level as they stand in Now, 920 and 2.
    const TNotice notice = TNotice::Of(GetParam().Before, GetParam().Now);
    EXPECT_EQ(notice.Title, GetParam().Title);
    EXPECT_EQ(notice.Details, GetParam().Details);
}

// Facts as {score, lines, level, next figure, game over}.
INSTANTIATE_TEST_SUITE_P(
    Steps, NoticeOfAStep,
    ::testing::Values(
        TNoticeCase{"the first frame", {}, {0, 0, 1, 3, false}, "", ""},
        TNoticeCase{"a landing", {10, 0, 1, 3, false}, {20, 0, 1, 5, false}, "", ""},
        TNoticeCase{"one line",
                    {20, 0, 1, 3, false},
                    {120, 1, 1, 5, false},
                    "1 line removed",
                    "Score: 120"},
        TNoticeCase{"four lines and a level",
                    {120, 8, 1, 3, false},
                    {920, 12, 2, 5, false},
                    "4 lines removed",
                    "Score: 920. Level: 2"},
        TNoticeCase{
            "a level alone", {920, 12, 2, 3, false}, {920, 12, 3, 3, false}, "Level: 3", ""},
        TNoticeCase{"the end",
                    {920, 12, 3, 3, false},
                    {930, 12, 3, 3, true},
                    "GAME OVER",
                    "Press enter or click mouse for new game"},
        TNoticeCase{
            "a new game", {930, 12, 3, 3, true}, {0, 0, 1, 6, false}, "New game", "Level: 1"}),
    [](const auto& Case) {
        // GoogleTest takes only letters, digits and underscores in a case's name, so the spaces
        // go: "one line" becomes "oneline". The names must still differ from each other
        // afterwards.
        std::string name = Case.param.Step;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

// What a window's screen-reader code is told of each frame, written down as words.
class TStepHeard final : public TStepListener {
public:
    // Kept in the order of the calls, so comparing the whole list checks the reading order too.
    std::vector<std::string> Heard;

    void TextChanged(TFrameText Which) override {
        Heard.push_back("changed " + TextOf(Which, Told.Now()));
    }
    void TextShown(TFrameText Which, bool Shown) override {
        // Now is already the new frame here, so the text of a hidden line must not depend on its
        // still being shown.
        Heard.push_back((Shown ? "shown " : "hidden ") + TextOf(Which, Told.Now()));
    }
    void Notify(const TNotice& Notice) override { Heard.push_back("notice " + Notice.Text()); }

    // The frame showing Now: what the listener heard of it.
    std::vector<std::string> Frame(const TGameFacts& Now) {
        // Without this an unchanged frame, for which nothing is told, would return what the frame
        // before it left.
        Heard.clear();
        if (Told.Step(Now)) Told.Tell(*this);
        return Heard;
    }

    // Carries the facts from one Frame call to the next, so the frames of a test build on each
    // other and their order matters.
    TToldFacts Told;
};

using THeard = std::vector<std::string>;

TEST(ScreenReaderStep, TellsEachChangedTextInReadingOrderThenTheNotice) {
    TStepHeard window;
    EXPECT_EQ(window.Frame({0, 0, 1, 3, false}), THeard{}) << "the first frame";
    EXPECT_EQ(window.Frame({0, 0, 1, 3, false}), THeard{}) << "an unchanged frame";
    EXPECT_EQ(window.Frame({20, 0, 1, 5, false}),
              (THeard{"changed Next: square", "changed Score: 20"}));
    EXPECT_EQ(window.Frame({920, 4, 2, 5, false}),
              (THeard{"changed Score: 920", "changed Lines: 4", "changed Level: 2",
                      "notice 4 lines removed. Score: 920. Level: 2"}));
    // The next figure is still 5, but its text turns empty when the game ends and so counts as
    // changed.
    EXPECT_EQ(window.Frame({920, 4, 2, 5, true}),
              (THeard{"changed Next: ", "shown GAME OVER. Press enter or click mouse for new game",
                      "notice GAME OVER. Press enter or click mouse for new game"}));
    EXPECT_EQ(
        window.Frame({0, 0, 1, 6, false}),
        (THeard{"changed Next: S shape", "changed Score: 0", "changed Lines: 0", "changed Level: 1",
                "hidden GAME OVER. Press enter or click mouse for new game",
                "notice New game. Level: 1"}));
    // Telling the listener leaves the pair as it was: the frame of the ended game, then the new
    // one.
    EXPECT_EQ(window.Told.Before(), (TGameFacts{920, 4, 2, 5, true}));
    EXPECT_EQ(window.Told.Now(), (TGameFacts{0, 0, 1, 6, false}));
}

} // namespace
