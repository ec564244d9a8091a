#pragma once

#include "FrameLayout.h"
#include "Graphics.h"
#include "Object.h"
#include "Timer.h"

#include <cstdint>
#include <memory>

// The whole game: field, falling figure, counters and fall timer. It applies the rules, takes the
// player's commands and composes every frame itself, copying it to the canvas it was given.
class TKladus final : public TObject {
public:
    static constexpr int FieldColumns = 10;
    static constexpr int FieldRows = 20;
    static constexpr int FigureSize = 5;
    static constexpr int CellPitch = 25;
    static constexpr int PanelWidth = 125;

    // ACanvas receives every finished frame; it is not owned and may be null.
    explicit TKladus(TCanvas* ACanvas);
    ~TKladus() override;

    // Cell code of stored figure No (1..7) at matrix column Col and row Row (0..4).
    std::uint8_t GetFigureByNum(int No, int Col, int Row) const;

    bool CanPlace(int X, int Y) const;
    void Rotate();

    void NewGame();
    void NewFigure();
    bool MoveDown();
    void FixFigure();
    void Drop();
    void CheckLines();
    void SetLevel(int Value);
    void SetGameOver(bool Value);
    void TimerTick();

    void ProcessKey(std::uint16_t Key);
    void MouseMove(int X, int Y);
    void LeftClick();
    void RightClick();

    // Strews Backdrop with silver from the random source as it stands: a quarter of its pixels'
    // count of draws, the field's backdrop.
    static void Speckle(TBitmap& Backdrop);
    void DrawCell(std::uint8_t Code, int Col, int Row);
    void Render();
    void Paint();
    void Redraw();

    int Width() const { return FBuffer->Width(); }
    int Height() const { return FBuffer->Height(); }
    static constexpr int FieldWidth() { return FieldColumns * CellPitch + 1; }
    static constexpr int FieldHeight() { return FieldRows * CellPitch + 1; }
    static_assert(FieldColumns * CellPitch + 1 + PanelWidth + 1 == FrameLayout::WindowWidth &&
                      FieldRows * CellPitch + 1 + 1 == FrameLayout::WindowHeight,
                  "the window holds the frame and a column and a row of the window colour");

    std::uint8_t Level() const { return FLevel; }
    bool GameOver() const { return FGameOver; }
    const TBitmap& Buffer() const { return *FBuffer; }
    const TBitmap& Background() const { return *FBackground; }
    const TTimer& Timer() const { return *FTimer; }

    // Cells by column and row over the column-by-column storage.
    std::uint8_t& FieldCell(int Col, int Row) { return Field[Col * FieldRows + Row]; }
    std::uint8_t FieldCell(int Col, int Row) const { return Field[Col * FieldRows + Row]; }
    std::uint8_t& FigureCell(int Col, int Row) { return Figure[Col * FigureSize + Row]; }
    std::uint8_t FigureCell(int Col, int Row) const { return Figure[Col * FigureSize + Row]; }

    // The game state, open to callers for inspection and set-up; Level and GameOver are written
    // only through their setters, which apply the consequences.
    std::uint8_t Field[FieldColumns * FieldRows] = {};
    std::uint8_t Figure[FigureSize * FigureSize] = {};
    std::int32_t FigX = 0;
    std::int32_t FigY = 0;
    std::int32_t Score = 0;
    std::uint8_t NextFigure = 0;
    std::int32_t Lines = 0;

private:
    TCanvas* Canvas;
    std::uint8_t FLevel = 0;
    bool FGameOver = false;
    std::unique_ptr<TBitmap> FBackground;
    std::unique_ptr<TBitmap> FBuffer;
    std::unique_ptr<TTimer> FTimer;
    // One prepared 26 x 26 cell picture per code, pixel for pixel what DrawCell's two rectangles
    // give; index 0 serves the codes above 7.
    std::unique_ptr<TBitmap> CellTiles[8];

    void MakeCellTiles();
    bool RowFull(int Row) const;
    void RemoveRow(int Row);
};
