#pragma once

#include "KladusUnit.h"

// Ends the running game the quickest way its rules allow: with rows 0 and 1 filled but for their
// last column, the square finds no room to enter.
inline void EndGame(TKladus& Game) {
    for (int row : {0, 1})
        for (int col = 0; col < TKladus::FieldColumns - 1; ++col) Game.FieldCell(col, row) = 6;
    Game.NextFigure = 5;
    Game.NewFigure();
}

// Whether the falling figure lies as its figure is stored, unturned.
inline bool FigureUnturned(const TKladus& Game) {
    int no = 0;
    for (int i = 0; i < TKladus::FigureSize * TKladus::FigureSize && !no; ++i) no = Game.Figure[i];
    for (int c = 0; c < TKladus::FigureSize; ++c)
        for (int r = 0; r < TKladus::FigureSize; ++r)
            if (Game.FigureCell(c, r) != Game.GetFigureByNum(no, c, r)) return false;
    return true;
}
