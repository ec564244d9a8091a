#include "GameAccessible.h"

#include "KladusUnit.h"

#include <emscripten.h>
#include <initializer_list>

namespace {

// By the engine's figure numbers, 1 to 7; a screen reader says what the preview shows.
const char* const FigureNames[] = {"T shape", "straight bar", "J shape", "L shape",
                                   "square",  "S shape",      "Z shape"};

std::string FigureName(int No) {
    return No >= 1 && No <= 7 ? FigureNames[No - 1] : "";
}

const std::string GameOverText = "GAME OVER";
const std::string NewGameHint = "Press enter or click mouse for new game";

// The frame's texts, as the frame shows them.
std::string NextText(const TGameFacts& Facts) {
    // As in the frame: no preview at game over.
    return "Next: " + (Facts.GameOver ? std::string() : FigureName(Facts.NextFigure));
}
std::string ScoreText(const TGameFacts& Facts) {
    return "Score: " + std::to_string(Facts.Score);
}
std::string LinesText(const TGameFacts& Facts) {
    return "Lines: " + std::to_string(Facts.Lines);
}
std::string LevelText(const TGameFacts& Facts) {
    return "Level: " + std::to_string(Facts.Level);
}

// Sentences, as a screen reader pauses between them.
std::string Sentences(std::initializer_list<std::string> Parts) {
    std::string joined;
    for (const std::string& part : Parts) {
        if (part.empty()) continue;
        if (!joined.empty()) joined += ". ";
        joined += part;
    }
    return joined;
}

} // namespace

EM_JS(void, kladus_set_text, (const char* Id, const char* Text), {
    var element = document.getElementById(UTF8ToString(Id));
    if (element) element.textContent = UTF8ToString(Text);
});

EM_JS(void, kladus_set_label, (const char* Id, const char* Text), {
    var element = document.getElementById(UTF8ToString(Id));
    if (element) element.setAttribute('aria-label', UTF8ToString(Text));
});

EM_JS(void, kladus_show, (const char* Id, int Shown), {
    var element = document.getElementById(UTF8ToString(Id));
    if (element) element.hidden = !Shown;
});

// A new paragraph for each notice: a live region speaks what is added to it, the same words
// again too.
EM_JS(void, kladus_notice, (const char* Text), {
    var region = document.getElementById('kladus-status');
    if (!region) return;
    var line = document.createElement('p');
    line.textContent = UTF8ToString(Text);
    region.replaceChildren(line);
});

TGameFacts TGameFacts::Of(const TKladus& Game) {
    return {Game.Score, Game.Lines, Game.Level(), Game.NextFigure, Game.GameOver()};
}

bool TGameFacts::operator==(const TGameFacts& Other) const {
    return Score == Other.Score && Lines == Other.Lines && Level == Other.Level &&
           NextFigure == Other.NextFigure && GameOver == Other.GameOver;
}

TNotice TNotice::Of(const TGameFacts& Before, const TGameFacts& Now) {
    // Before the first frame nothing was shown, and the page's title tells of the game.
    if (Before.Level == 0) return {};
    if (Now.GameOver && !Before.GameOver) return {GameOverText, NewGameHint};
    if (Before.GameOver && !Now.GameOver) return {"New game", LevelText(Now)};
    const bool newLevel = Now.Level != Before.Level;
    if (Now.Lines > Before.Lines) {
        const int removed = Now.Lines - Before.Lines;
        return {removed == 1 ? "1 line removed" : std::to_string(removed) + " lines removed",
                Sentences({ScoreText(Now), newLevel ? LevelText(Now) : ""})};
    }
    if (newLevel) return {LevelText(Now), {}};
    return {};
}

std::string DescribeState(const TGameFacts& Facts) {
    if (Facts.GameOver)
        return Sentences({"Falling-block puzzle", GameOverText, NewGameHint, ScoreText(Facts),
                          LinesText(Facts), LevelText(Facts)});
    return Sentences({"Falling-block puzzle", ScoreText(Facts), LinesText(Facts), LevelText(Facts),
                      NextText(Facts)});
}

void ShowFacts(const TGameFacts& Before, const TGameFacts& Now) {
    if (Before == Now) return;
    kladus_set_label("kladus-frame", DescribeState(Now).c_str());
    kladus_set_text("kladus-next", NextText(Now).c_str());
    kladus_set_text("kladus-score", ScoreText(Now).c_str());
    kladus_set_text("kladus-lines", LinesText(Now).c_str());
    kladus_set_text("kladus-level", LevelText(Now).c_str());
    kladus_show("kladus-game-over", Now.GameOver);
    const TNotice notice = TNotice::Of(Before, Now);
    if (!notice.Title.empty()) kladus_notice(Sentences({notice.Title, notice.Details}).c_str());
}
