#pragma once

#include "GameOver.h"
#include "KladusUnit.h"
#include "Random.h"

#include <gtest/gtest.h>

// A surface that keeps the frames the engine copies to it, the only way tests see a redraw.
class TFrameRecorder final : public TCanvas {
public:
    void Draw(int X, int Y, const TBitmap& Graphic) override {
        ++Frames;
        Last.Canvas().Draw(X, Y, Graphic);
    }
    int Frames = 0;
    TBitmap Last{376, 501};
};

// An engine on a recording surface with a fixed seed, so that every run plays the same game.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() { SetRandSeed(20261216); }

    // Brings figure No in at its entry position, as the game does.
    void Enter(int No) {
        Game.NextFigure = static_cast<std::uint8_t>(No);
        Game.NewFigure();
    }

    void FillRow(int Row, std::uint8_t Code = 3, int GapColumn = -1) {
        for (int col = 0; col < TKladus::FieldColumns; ++col)
            Game.FieldCell(col, Row) = col == GapColumn ? 0 : Code;
    }

    // Filled field cells the falling figure covers, as (column, row) pairs.
    std::vector<std::pair<int, int>> FigureCells() const {
        std::vector<std::pair<int, int>> cells;
        for (int r = 0; r < TKladus::FigureSize; ++r)
            for (int c = 0; c < TKladus::FigureSize; ++c)
                if (Game.FigureCell(c, r)) cells.emplace_back(Game.FigX + c, Game.FigY + r);
        return cells;
    }

    int FramesSince(int Before) const { return Screen.Frames - Before; }

    TFrameRecorder Screen;
    TKladus Game{&Screen};
};

// Starts a game whose state the test then shapes.
class RunningGameTest : public EngineTest {
protected:
    RunningGameTest() { Game.NewGame(); }

    void EndGame() {
        ::EndGame(Game);
        ASSERT_TRUE(Game.GameOver());
    }
};
