/*
 * Turns a snapshot of the engine's state into the words a screen reader speaks, and works out what
 * to say between two snapshots. TGameFacts::Of takes the snapshot, TToldFacts::Step keeps it
 * beside the last one that differed, and Tell compares the two and calls a listener. The text
 * functions depend only on the facts passed in, so either side of a step can be worded without
 * asking the engine.
 */
#include "GameFacts.h"

#include "KladusUnit.h"

#include <initializer_list>

namespace {

// By the engine's figure numbers, 1 to 7; a screen reader says what the preview shows.
const char* const FigureNames[] = {"T shape", "straight bar", "J shape", "L shape",
                                   "square",  "S shape",      "Z shape"};

// A number outside 1 to 7 gives an empty name, so NextText is then its label alone.
std::string FigureName(int No) {
    return No >= 1 && No <= 7 ? FigureNames[No - 1] : "";
}

using namespace FrameLayout;

const std::string GameOverText = GameOverTitle;

// A panel line's words: its label and what follows it.
std::string PanelText(TPanelLineIndex Which, const std::string& Value) {
    return PanelLines[Which].Label + Value;
}
std::string NextText(const TGameFacts& Facts) {
    // As in the frame: no preview at game over.
    return PanelText(NextLine, Facts.GameOver ? std::string() : FigureName(Facts.NextFigure));
}
std::string ScoreText(const TGameFacts& Facts) {
    return PanelText(ScoreLine, std::to_string(Facts.Score));
}
std::string LinesText(const TGameFacts& Facts) {
    return PanelText(LinesLine, std::to_string(Facts.Lines));
}
std::string LevelText(const TGameFacts& Facts) {
    return PanelText(LevelLine, std::to_string(Facts.Level));
}

// Sentences, as a screen reader pauses between them.
std::string Sentences(std::initializer_list<std::string> Parts) {
    std::string joined;
    for (const std::string& part : Parts) {
        // Skipping empty parts leaves no stray separator: "A", "" and "B" join to "A. B", and a
        // notice without details is its title alone.
        if (part.empty()) continue;
        if (!joined.empty()) joined += ". ";
        joined += part;
    }
    return joined;
}

} // namespace

TGameFacts TGameFacts::Of(const TKladus& Game) {
    return {Game.Score, Game.Lines, Game.Level(), Game.NextFigure, Game.GameOver()};
}

// Step relies on this to spot a change, so a field added to the facts must be compared here too or
// its changes go untold.
bool TGameFacts::operator==(const TGameFacts& Other) const {
    return Score == Other.Score && Lines == Other.Lines && Level == Other.Level &&
           NextFigure == Other.NextFigure && GameOver == Other.GameOver;
}

TNotice TNotice::Of(const TGameFacts& Before, const TGameFacts& Now) {
    // Before the first frame nothing was shown, and the window's focus tells of the game.
    if (Before.Level == 0) return {};
    // The order of these tests decides which single notice wins: a step that both removes rows and
    // ends the game is told as game over alone.
    if (Now.GameOver && !Before.GameOver) return {GameOverText, NewGameHint};
    if (Before.GameOver && !Now.GameOver) return {"New game", LevelText(Now)};
    const bool newLevel = Now.Level != Before.Level;
    if (Now.Lines > Before.Lines) {
        // Going from 9 to 11 lines and from level 1 to 2 gives the title "2 lines removed", with
        // the score and then the new level as details.
        const int removed = Now.Lines - Before.Lines;
        return {removed == 1 ? "1 line removed" : std::to_string(removed) + " lines removed",
                Sentences({ScoreText(Now), newLevel ? LevelText(Now) : std::string()})};
    }
    if (newLevel) return {LevelText(Now), {}};
    return {};
}

std::string TNotice::Text() const {
    return Sentences({Title, Details});
}

std::string TextOf(TFrameText Which, const TGameFacts& Facts) {
    switch (Which) {
    case TFrameText::Next:
        return NextText(Facts);
    case TFrameText::Score:
        return ScoreText(Facts);
    case TFrameText::Lines:
        return LinesText(Facts);
    case TFrameText::Level:
        return LevelText(Facts);
    case TFrameText::GameOver:
        return Sentences({GameOverText, NewGameHint});
    case TFrameText::Count:
        break;
    }
    return {};
}

bool Changed(TFrameText Which, const TGameFacts& Before, const TGameFacts& Now) {
    switch (Which) {
    case TFrameText::Next:
        // The end of the game blanks the preview's name, so this text changes even when the figure
        // number stays the same.
        return Before.NextFigure != Now.NextFigure || Before.GameOver != Now.GameOver;
    case TFrameText::Score:
        return Before.Score != Now.Score;
    case TFrameText::Lines:
        return Before.Lines != Now.Lines;
    case TFrameText::Level:
        return Before.Level != Now.Level;
    case TFrameText::GameOver: // its words never change; it comes and goes
    case TFrameText::Count:
        break;
    }
    return false;
}

bool Visible(TFrameText Which, const TGameFacts& Facts) {
    return Which != TFrameText::GameOver || Facts.GameOver;
}

TFrameArea AreaOf(TFrameText Which) {
    if (Which == TFrameText::GameOver) return {0, 0, TKladus::FieldWidth(), TKladus::FieldHeight()};
    // Count names no text; it gets the notices' area here and so never reaches the PanelLines
    // index below.
    if (Which > TFrameText::GameOver) return NoticeArea;
    // The panel's lines run from its left edge to the frame's right one.
    return {TKladus::FieldWidth(), PanelLines[static_cast<int>(Which)].Top, TKladus::PanelWidth,
            PanelLineHeight};
}

std::string StateDescription(const TGameFacts& Facts) {
    // After the end the outcome comes before the numbers, and the blank preview is left out.
    if (Facts.GameOver)
        return Sentences({"Falling-block puzzle", GameOverText, NewGameHint, ScoreText(Facts),
                          LinesText(Facts), LevelText(Facts)});
    return Sentences({"Falling-block puzzle", ScoreText(Facts), LinesText(Facts), LevelText(Facts),
                      NextText(Facts)});
}

bool TToldFacts::Step(const TGameFacts& Now) {
    if (Now == FNow) return false;
    // An unchanged frame returns before this, so FBefore holds the state before the last real
    // change, not simply the previous frame's.
    FBefore = FNow;
    FNow = Now;
    return true;
}

void TToldFacts::Tell(TStepListener& Listener) const {
    // Level 0 marks the default facts, which the first Step moves into FBefore.
    if (FBefore.Level == 0) return;
    constexpr int texts = static_cast<int>(TFrameText::Count);
    for (int i = 0; i < texts; ++i)
        if (Changed(static_cast<TFrameText>(i), FBefore, FNow))
            Listener.TextChanged(static_cast<TFrameText>(i));
    for (int i = 0; i < texts; ++i) {
        const auto which = static_cast<TFrameText>(i);
        // GameOver is the only text whose visibility varies, so this fires when a game ends and
        // when the next one begins.
        if (Visible(which, FBefore) != Visible(which, FNow))
            Listener.TextShown(which, Visible(which, FNow));
    }
    const TNotice notice = TNotice::Of(FBefore, FNow);
    if (!notice.Title.empty()) Listener.Notify(notice);
}
