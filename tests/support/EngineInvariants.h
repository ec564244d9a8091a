#pragma once

#include "KladusUnit.h"

#include <string>

// What must hold between any two commands; returns the first thing that does not, or "".
inline std::string BrokenInvariant(const TKladus& Game) {
    static constexpr int Interval[13] = {25,  600, 550, 500, 450, 400, 350,
                                         300, 250, 200, 150, 100, 57};
    static constexpr int Band[10] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

    for (int col = 0; col < TKladus::FieldColumns; ++col)
        for (int row = 0; row < TKladus::FieldRows; ++row)
            if (Game.FieldCell(col, row) > 7) return "field cell holds a code above 7";

    if (Game.Level() == 0) return Game.Timer().Enabled() ? "timer runs before the first game" : "";

    if (Game.NextFigure < 1 || Game.NextFigure > 7) return "next figure out of 1..7";
    if (Game.Score < 0 || Game.Score % 10 != 0) return "score is not a sum of the points";
    if (Game.Lines < 0 || Game.Lines * 100 > Game.Score) return "rows do not agree with score";
    const int level = Game.Score <= 1000   ? 1
                      : Game.Score > 10000 ? 12
                                           : Band[(Game.Score - 1) / 1000];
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
