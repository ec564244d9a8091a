#pragma once

#include "KladusUnit.h"

#include <array>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

namespace EngineInvariants {

constexpr int FigureCells = TKladus::FigureSize * TKladus::FigureSize;
using TForm = std::array<std::uint8_t, FigureCells>;

// The seven stored figures in each of their four turns, column by column as Figure holds them.
inline std::array<TForm, 28> FormsOf(const TKladus& Game) {
    constexpr int N = TKladus::FigureSize;
    std::array<TForm, 28> forms{};
    for (int no = 1; no <= 7; ++no) {
        TForm form{};
        for (int c = 0; c < N; ++c)
            for (int r = 0; r < N; ++r) form[c * N + r] = Game.GetFigureByNum(no, c, r);
        for (int turn = 0; turn < 4; ++turn) {
            forms[(no - 1) * 4 + turn] = form;
            TForm turned{};
            for (int c = 0; c < N; ++c)
                for (int r = 0; r < N; ++r) turned[(N - 1 - r) * N + c] = form[c * N + r];
            form = turned;
        }
    }
    return forms;
}

// Whether the falling figure is one of the seven stored figures in one of its four turns.
inline bool IsAStoredFigureTurned(const TKladus& Game) {
    static const std::array<TForm, 28> forms = FormsOf(Game);
    for (const TForm& form : forms)
        if (std::memcmp(form.data(), Game.Figure, FigureCells) == 0) return true;
    return false;
}

} // namespace EngineInvariants

// What must hold between any two commands; returns the first thing that does not, or "".
inline std::string BrokenInvariant(const TKladus& Game) {
    using namespace EngineInvariants;
    for (int col = 0; col < TKladus::FieldColumns; ++col)
        for (int row = 0; row < TKladus::FieldRows; ++row)
            if (Game.FieldCell(col, row) > 7) return "field cell holds a code above 7";

    if (Game.Level() == 0) return Game.Timer().Enabled() ? "timer runs before the first game" : "";

    if (Game.NextFigure < 1 || Game.NextFigure > 7) return "next figure out of 1..7";
    if (!IsAStoredFigureTurned(Game)) return "the figure is no stored figure in any turn";
    if (Game.Score < 0 || Game.Score % 10 != 0) return "score is not a sum of the points";
    if (Game.Lines < 0 || Game.Lines * 100 > Game.Score) return "rows do not agree with score";
    if (Game.Level() < 1 || Game.Level() > 12) return "level out of 1..12";
    if (Game.Score <= 1000 && Game.Level() != 1) return "level above 1 at 1000 points or fewer";
    if (Game.Score > 10000 && Game.Level() != 12) return "level below 12 above 10000 points";
    if (Game.Timer().Interval() < 57 || Game.Timer().Interval() > 600)
        return "interval out of 57..600 ms";
    if (Game.Timer().Enabled() == Game.GameOver()) return "timer runs exactly while a game runs";
    if (Game.GameOver()) return "";

    for (int c = 0; c < TKladus::FigureSize; ++c) {
        for (int r = 0; r < TKladus::FigureSize; ++r) {
            if (!Game.FigureCell(c, r)) continue;
            const int col = Game.FigX + c, row = Game.FigY + r;
            if (col < 0 || col > 9 || row < 0 || row > 19) return "figure cell outside the field";
            if (Game.FieldCell(col, row)) return "figure cell on a filled field cell";
        }
    }
    return "";
}

// What must hold from one command to the next: within one game rows and score only grow; over
// every state seen, the level is the score's alone and never falls as the score rises, and the
// interval is the level's alone and shrinks as the level rises.
class TGameProgress {
public:
    // Call after every command; NewGameAllowed says the command may have started a new game.
    std::string Broken(const TKladus& Game, bool NewGameAllowed) {
        const bool shrank = Game.Score < Score || Game.Lines < Lines;
        Score = Game.Score;
        Lines = Game.Lines;
        if (shrank && !NewGameAllowed) return "rows or score fell within a game";
        if (Game.Level() == 0) return "";
        if (!Follows(LevelOfScore, Game.Score, Game.Level(), +1))
            return "level is not one that never falls as the score rises";
        if (!Follows(IntervalOfLevel, Game.Level(), Game.Timer().Interval(), -1))
            return "interval is not one that shrinks as the level rises";
        return "";
    }

private:
    // Adds Key -> Value to Seen: whether Seen stays a function that rises with its key (Way +1,
    // never falling) or falls with it (Way -1, strictly).
    static bool Follows(std::map<int, int>& Seen, int Key, int Value, int Way) {
        const auto [at, added] = Seen.emplace(Key, Value);
        if (!added) return at->second == Value;
        const auto inOrder = [Way](int Lower, int Higher) {
            return Way > 0 ? Lower <= Higher : Lower > Higher;
        };
        if (at != Seen.begin() && !inOrder(std::prev(at)->second, Value)) return false;
        return std::next(at) == Seen.end() || inOrder(Value, std::next(at)->second);
    }

    std::int32_t Score = 0;
    std::int32_t Lines = 0;
    std::map<int, int> LevelOfScore, IntervalOfLevel;
};
