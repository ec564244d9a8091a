#pragma once

#include "KladusUnit.h"

#include <array>
#include <cstring>
#include <string>

namespace EngineInvariants {

constexpr int Interval[13] = {25, 600, 550, 500, 450, 400, 350, 300, 250, 200, 150, 100, 57};
constexpr int Band[10] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

inline int LevelForScore(int Score) {
    return Score <= 1000 ? 1 : Score > 10000 ? 12 : Band[(Score - 1) / 1000];
}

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
    const int level = LevelForScore(Game.Score);
    if (Game.Level() != level) return "level does not follow the score";
    if (Game.Timer().Interval() != Interval[level]) return "interval does not follow the level";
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

// What must hold from one command to the next within one game: rows and score only grow.
class TGameProgress {
public:
    // Call after every command; NewGameAllowed says the command may have started a new game.
    std::string Broken(const TKladus& Game, bool NewGameAllowed) {
        const bool shrank = Game.Score < Score || Game.Lines < Lines;
        Score = Game.Score;
        Lines = Game.Lines;
        return shrank && !NewGameAllowed ? "rows or score fell within a game" : "";
    }

private:
    std::int32_t Score = 0;
    std::int32_t Lines = 0;
};
