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
