// What every system's window tells a screen reader unasked of each step of a game.
#include "GameFacts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

namespace {

struct TNoticeCase {
    const char* Step;
    TGameFacts Before, Now;
    const char* Title;
    const char* Details;
};

class NoticeOfAStep : public ::testing::TestWithParam<TNoticeCase> {};

TEST_P(NoticeOfAStep, SaysWhatAPlayerMustHear) {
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
        std::string name = Case.param.Step;
        name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
        return name;
    });

} // namespace
