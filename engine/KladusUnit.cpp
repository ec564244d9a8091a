/*
 * Plays a falling-figure game and draws its frames. Timer ticks and commands move the figure, and
 * a move or turn takes effect only if CanPlace accepts the new position. When the figure cannot
 * step down, MoveDown calls FixFigure, which writes it into Field and calls NewFigure; that
 * removes full rows, sets the level from the score and brings in the next figure or ends the game.
 * Changes reach the screen through Redraw, which composes the whole frame in FBuffer and then
 * copies it to Canvas. Until NewGame first runs, FLevel is 0 and moves are ignored.
 */
#include "KladusUnit.h"

#include "Exception.h"
#include "Random.h"
#include "Sleep.h"
#include "VirtualKeys.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

using TMatrix = std::uint8_t[TKladus::FigureSize][TKladus::FigureSize];

// The seven figures, row by row: Figures[No - 1][Row][Col].
constexpr TMatrix Figures[7] = {
    {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 2, 2, 2, 2}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 3, 0, 0, 0}, {0, 3, 3, 3, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 0, 0, 4, 0}, {0, 4, 4, 4, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 5, 5, 0, 0}, {0, 5, 5, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 0, 6, 6, 0}, {0, 6, 6, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
    {{0, 0, 0, 0, 0}, {0, 7, 7, 0, 0}, {0, 0, 7, 7, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
};

// The square, the one figure that never turns, is known by its code.
constexpr std::uint8_t SquareCode = 5;

constexpr int PointsForRows[5] = {0, 100, 300, 700, 1500};
constexpr int PointsForLanding = 10;

// Fall interval in milliseconds for levels 1..12.
constexpr int IntervalOfLevel[13] = {0, 600, 550, 500, 450, 400, 350, 300, 250, 200, 150, 100, 57};

// Scores 1..10000 in bands of a thousand; no band gives level 8.
constexpr std::uint8_t LevelOfBand[10] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11};

// A band includes its upper bound, hence the Score - 1: 1000 is still level 1, 1001 gives index 1
// and level 2, and 7001 gives index 7 and level 9. The two early returns keep the index within
// 0..9.
int LevelForScore(int Score) {
    if (Score <= 1000) return 1;
    if (Score > 10000) return 12;
    return LevelOfBand[(Score - 1) / 1000];
}

constexpr TColor ColorOfCode[8] = {clBlack, clFuchsia, clAqua, clBlue,
                                   clOlive, clYellow,  clLime, clRed};

// One pixel more than the pitch, so neighbouring cells overlap by one pixel and share a black
// border line.
constexpr int CellSquare = TKladus::CellPitch + 1;
// Holds only until the first game: the timer starts disabled, and NewGame's SetLevel(1) replaces
// it with 600.
constexpr int InitialInterval = 25;

} // namespace

TKladus::TKladus(TCanvas* ACanvas) {
    Randomize();
    Canvas = ACanvas;
    FBuffer = std::make_unique<TBitmap>(FieldWidth() + PanelWidth, FieldHeight());
    FBuffer->Canvas().Pen.Color = clBlack;
    FBuffer->Canvas().Brush.Color = clSilver;
    FBackground = std::make_unique<TBitmap>(FieldWidth(), FieldHeight());
    Speckle(*FBackground);
    FTimer = std::make_unique<TTimer>();
    FTimer->SetEnabled(false);
    FTimer->SetInterval(InitialInterval);
    FTimer->OnTimer = [this] { TimerTick(); };
    MakeCellTiles();
}

TKladus::~TKladus() {
    // The timer goes first because its handler calls into this object and draws into the bitmaps
    // released after it.
    FTimer.reset();
    FBackground.reset();
    FBuffer.reset();
}

void TKladus::Speckle(TBitmap& Backdrop) {
    TCanvas& canvas = Backdrop.Canvas();
    canvas.Pen.Color = clBlack;
    canvas.Brush.Color = clSilver;
    // For the 251 x 501 field this is 31437 draws. Points may repeat, so fewer pixels may be
    // touched. Each draw takes y before x, and swapping them would change the picture a given seed
    // produces.
    const int speckles = Backdrop.Width() * Backdrop.Height() / 4;
    for (int i = 0; i < speckles; ++i) {
        const int y = Random(Backdrop.Height());
        const int x = Random(Backdrop.Width());
        canvas.SetPixel(x, y, clSilver);
    }
}

void TKladus::MakeCellTiles() {
    for (int code = 0; code < 8; ++code) {
        CellTiles[code] = std::make_unique<TBitmap>(CellSquare, CellSquare);
        TCanvas& tile = CellTiles[code]->Canvas();
        tile.Pen.Color = clBlack;
        tile.Brush.Color = ColorOfCode[code];
        tile.Brush.Style = bsSolid;
        tile.Rectangle(0, 0, CellSquare, CellSquare);
        tile.Rectangle(2, 2, CellSquare - 2, CellSquare - 2);
    }
}

// Only No is checked; callers must keep Col and Row within 0..4.
std::uint8_t TKladus::GetFigureByNum(int No, int Col, int Row) const {
    if (No < 1 || No > 7) throw Exception("TKladus.GetFigureByNum: NO param out of range");
    return Figures[No - 1][Row][Col];
}

// Only occupied cells are tested, so the matrix itself may hang over an edge and X or Y may be
// negative. The sums are made in 64 bits so that an extreme X or Y cannot overflow.
bool TKladus::CanPlace(int X, int Y) const {
    for (int c = 0; c < FigureSize; ++c) {
        for (int r = 0; r < FigureSize; ++r) {
            if (!FigureCell(c, r)) continue;
            const long long col = static_cast<long long>(X) + c;
            const long long row = static_cast<long long>(Y) + r;
            // Rows above the field count as wall, like the sides and the bottom: the field has no
            // row there to hold a square that lands, so such a square would be lost or written
            // into the neighbouring column. Only the straight figure's fourth form, turned at its
            // entry row, meets this; it turns once it has stepped down a row.
            if (col < 0 || col >= FieldColumns || row < 0 || row >= FieldRows) return false;
            if (FieldCell(static_cast<int>(col), static_cast<int>(row))) return false;
        }
    }
    return true;
}

// Turns the matrix clockwise about its centre: the cell at column 3, row 2 goes to column 2, row
// 3. The position is never shifted to make a turn fit; if CanPlace refuses, the saved matrix is
// put back.
void TKladus::Rotate() {
    std::uint8_t saved[FigureSize * FigureSize];
    std::memcpy(saved, Figure, sizeof saved);
    if (std::find(std::begin(saved), std::end(saved), SquareCode) != std::end(saved)) return;
    for (int c = 0; c < FigureSize; ++c)
        for (int r = 0; r < FigureSize; ++r)
            FigureCell(FigureSize - 1 - r, c) = saved[c * FigureSize + r];
    if (CanPlace(FigX, FigY))
        Redraw();
    else
        std::memcpy(Figure, saved, sizeof saved);
}

// Score and Field must be cleared before NewFigure, whose CheckLines would otherwise count old
// rows and take the level from the old score. The figure drawn here becomes the falling one, and
// NewFigure draws another to announce.
void TKladus::NewGame() {
    SetGameOver(false);
    Score = 0;
    SetLevel(1);
    Lines = 0;
    std::fill(std::begin(Field), std::end(Field), 0);
    NextFigure = static_cast<std::uint8_t>(Random(7) + 1);
    NewFigure();
}

void TKladus::NewFigure() {
    CheckLines();
    const int entering = NextFigure;
    NextFigure = static_cast<std::uint8_t>(Random(7) + 1);
    // Row 0 of each stored figure is empty, so starting at row -1 still puts every occupied cell
    // inside the field.
    FigX = 3;
    FigY = -1;
    for (int c = 0; c < FigureSize; ++c)
        for (int r = 0; r < FigureSize; ++r) FigureCell(c, r) = GetFigureByNum(entering, c, r);
    if (CanPlace(FigX, FigY))
        Redraw();
    else
        SetGameOver(true);
}

// Returns false once the figure has landed. By then FixFigure has already brought in the next
// figure or ended the game, so Drop must stop there.
bool TKladus::MoveDown() {
    if (CanPlace(FigX, FigY + 1)) {
        ++FigY;
        Redraw();
        return true;
    }
    FixFigure();
    return false;
}

// Relies on the current position having passed CanPlace, since the cells are written without a
// bounds check. The landing points are added before NewFigure so that they count towards the
// level: 995 becomes 1005, which is level 2.
void TKladus::FixFigure() {
    for (int c = 0; c < FigureSize; ++c)
        for (int r = 0; r < FigureSize; ++r)
            if (FigureCell(c, r)) FieldCell(FigX + c, FigY + r) = FigureCell(c, r);
    Score += PointsForLanding;
    NewFigure();
}

void TKladus::Drop() {
    while (MoveDown()) Sleep(10);
}

bool TKladus::RowFull(int Row) const {
    for (int col = 0; col < FieldColumns; ++col)
        if (!FieldCell(col, Row)) return false;
    return true;
}

void TKladus::RemoveRow(int Row) {
    // Within a column the rows are adjacent, so each column's rows above shift down in one move.
    for (int col = 0; col < FieldColumns; ++col) {
        std::uint8_t* column = &FieldCell(col, 0);
        // Moves rows 0..Row - 1 to 1..Row. The ranges overlap, so memcpy would not do; for row 0
        // nothing moves and the cell is just cleared.
        std::memmove(column + 1, column, static_cast<size_t>(Row));
        column[0] = 0;
    }
}

// After a removal r stays put, because the row above has dropped into its place. With rows 19 and
// 18 full, row 19 is removed twice, giving a count of 2 and 300 points. An empty row enters at the
// top each time, so the loop ends.
void TKladus::CheckLines() {
    int count = 0;
    int r = FieldRows - 1;
    while (r >= 0) {
        if (RowFull(r)) {
            ++count;
            RemoveRow(r);
        } else {
            --r;
        }
    }
    if (count > 0) {
        Lines += count;
        // The table ends at four rows; a field set up by a caller with more full rows scores as
        // four.
        Score += PointsForRows[std::min(count, 4)];
    }
    // Done even when no row was removed, as the landing points alone can cross a bound.
    SetLevel(LevelForScore(Score));
    if (count > 0) Redraw();
}

// An unchanged level leaves the timer alone. FLevel starts at 0, which is not accepted here, so
// the first game always sets its interval.
void TKladus::SetLevel(int Value) {
    if (Value < 1 || Value > 12) throw Exception("TKladus.SetLevel: Level param out of range");
    if (Value == FLevel) return;
    FLevel = static_cast<std::uint8_t>(Value);
    if (FTimer->Interval() != IntervalOfLevel[Value]) FTimer->SetInterval(IntervalOfLevel[Value]);
}

// Ending the game redraws to show the closing lines; starting one does not, since NewGame's
// NewFigure draws the first frame.
void TKladus::SetGameOver(bool Value) {
    FGameOver = Value;
    if (Value) {
        FTimer->SetEnabled(false);
        Redraw();
    } else {
        FTimer->SetEnabled(true);
    }
}

void TKladus::TimerTick() {
    MoveDown();
}

// Enter starts a new game at any time, even in the middle of one.
void TKladus::ProcessKey(std::uint16_t Key) {
    if (Key == VirtualKey::Enter) {
        NewGame();
        return;
    }
    // Before the first game the figure has no cells and would fall for ever, so commands wait
    // for a game as they do after one.
    if (FGameOver || FLevel == 0) return;
    switch (Key) {
    case VirtualKey::Space:
        Drop();
        break;
    case VirtualKey::Left:
        if (CanPlace(FigX - 1, FigY)) {
            --FigX;
            Redraw();
        }
        break;
    case VirtualKey::Up:
        Rotate();
        break;
    case VirtualKey::Right:
        if (CanPlace(FigX + 1, FigY)) {
            ++FigX;
            Redraw();
        }
        break;
    case VirtualKey::Down:
        MoveDown();
        break;
    default:
        break;
    }
}

void TKladus::MouseMove(int X, int /*Y*/) {
    if (FGameOver || FLevel == 0) return;
    // Puts the matrix's middle column under the pointer; division truncates toward zero.
    const int c = X / CellPitch - 2;
    // Only the target column is tested, not those passed on the way. At X = 130, c is 3 and the
    // matrix's middle lies over column 5.
    if (CanPlace(c, FigY)) {
        FigX = c;
        Redraw();
    }
}

void TKladus::LeftClick() {
    ProcessKey(VirtualKey::Space);
}

void TKladus::RightClick() {
    ProcessKey(VirtualKey::Up);
}

// Code 0 leaves what is beneath visible, and codes above 7 use the black tile.
void TKladus::DrawCell(std::uint8_t Code, int Col, int Row) {
    if (Code == 0) return;
    FBuffer->Canvas().Draw(Col * CellPitch, Row * CellPitch, *CellTiles[Code <= 7 ? Code : 0]);
}

void TKladus::Render() {
    TCanvas& canvas = FBuffer->Canvas();
    canvas.Draw(0, 0, *FBackground);
    for (int row = 0; row < FieldRows; ++row)
        for (int col = 0; col < FieldColumns; ++col) DrawCell(FieldCell(col, row), col, row);
    // Wipes the last frame's panel, whose text is drawn without a background. It must come before
    // the announced figure, which is drawn in the panel.
    canvas.PatBltWhiteness(FieldWidth(), 0, Width(), Height());
    for (int c = 0; c < FigureSize; ++c)
        for (int r = 0; r < FigureSize; ++r) DrawCell(FigureCell(c, r), FigX + c, FigY + r);

    if (FGameOver) {
        canvas.Font = {"Georgia", 30, clRed, fsNormal};
        canvas.Brush = {clYellow, bsSolid};
        canvas.TextOut(5, FieldHeight() / 2 - 30, FrameLayout::GameOverTitle);
        canvas.Font = {"Arial", 10, clBlack, fsNormal};
        canvas.Brush = {clWhite, bsSolid};
        canvas.TextOut(7, FieldHeight() - 20, FrameLayout::NewGameHint);
    } else if (NextFigure >= 1 && NextFigure <= 7) { // no figure is announced before a first game
        // Column 0 of the stored figures is empty, so the cells start at x = 275, and column 4
        // ends exactly at the frame's width of 376.
        for (int c = 0; c < FigureSize; ++c)
            for (int r = 0; r < FigureSize; ++r)
                DrawCell(GetFigureByNum(NextFigure, c, r), c + FieldColumns, r);
    }

    using namespace FrameLayout;
    const int x = FieldWidth() + PanelIndent;
    const auto line = [&](TPanelLineIndex Which, const std::string& Value) {
        canvas.TextOut(x, PanelLines[Which].Top, PanelLines[Which].Label + Value);
    };
    canvas.Font = {"Tahoma", 12, clBlack, fsBold};
    canvas.Brush.Style = bsClear;
    line(NextLine, {});
    line(ScoreLine, std::to_string(Score));
    line(LinesLine, std::to_string(Lines));
    line(LevelLine, std::to_string(FLevel));
}

// Copies the last composed frame without composing it again; with no canvas the frame just stays
// in the buffer.
void TKladus::Paint() {
    if (Canvas) Canvas->Draw(0, 0, *FBuffer);
}

void TKladus::Redraw() {
    Render();
    Paint();
}
