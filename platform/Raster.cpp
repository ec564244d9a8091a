// Every pixel of a frame gets into it here, on every system: the system's own folder only draws
// each new text once and shows the finished image.
#include "Raster.h"

#include "Device.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t MaxStamps = 16;

// A call of msvcrt's memcpy costs Wine about 9 ns, more than copying a cell's row of 26 pixels:
// short rows are copied here.
inline void CopyRow(std::uint32_t* To, const std::uint32_t* From, int Count) {
    if (Count > 64) {
        std::memcpy(To, From, sizeof(std::uint32_t) * Count);
        return;
    }
    int i = 0;
    for (; i + 4 <= Count; i += 4) std::memcpy(To + i, From + i, 16);
    for (; i < Count; ++i) To[i] = From[i];
}

// The part of Length places from At on that lies in 0 to Limit; wide enough for any int At and
// Length.
inline std::pair<int, int> Clip(long long At, long long Length, int Limit) {
    return {static_cast<int>(std::clamp<long long>(At, 0, Limit)),
            static_cast<int>(std::clamp<long long>(At + Length, 0, Limit))};
}

} // namespace

// Copies and fills wait in one batch, for one image at a time, until anything else is drawn on it
// or it is read. A frame is a backdrop, some hundreds of cells over it and the panel's fill:
// copied one by one, its rows of 26 pixels cost a call each. The batch instead writes each row of
// the image once, with the visible part of each piece only, and a row that repeats the one above
// in every piece (the cells' insides, the fill) as one copy of that row.
class TBatch {
public:
    struct TPiece {
        const TRaster* Source; // none for a fill
        std::uint32_t Pixel;
        int X1, Y1, X2, Y2;   // on the image, clipped to it
        int SourceX, SourceY; // of the pixel at X1, Y1
    };

    // Anything but a copy or a fill into the batch's image waits for the batch first.
    void Queue(TRaster& Target, const TPiece& Piece) {
        if (Target_ != &Target || Count == MaxPieces) Flush();
        Target_ = &Target;
        Pieces[Count++] = Piece;
    }
    void Flush() noexcept;
    // Before Raster goes, what it is part of is written.
    void Forget(const TRaster& Raster) noexcept {
        bool used = Target_ == &Raster;
        for (int i = 0; i < Count && !used; ++i) used = Pieces[i].Source == &Raster;
        if (used) Flush();
        if (Target_ == &Raster) Target_ = nullptr;
    }
    bool Empty() const { return Count == 0; }

private:
    // A piece's visible part in one band of rows; they lie side by side, in order.
    struct TSpan {
        int X1, X2;
        const TPiece* Piece;
    };
    // A visible part as the rows of a band take it: where its pixels start in the band's first
    // row, and for each row how many rows from it on repeat the one above.
    struct TRun {
        int X1, X2;
        const std::uint32_t* From; // none for a fill
        int Stride;
        const int* Repeats;
        std::uint32_t Pixel;
    };
    int SpansOf(int ActiveCount);
    void DrawRows(int Y1, int Y2, int Count);

    // Fixed arrays: the batch lives as long as the program, and an image destroyed at exit must
    // still find it in one piece.
    static constexpr int MaxPieces = 512;
    TRaster* Target_ = nullptr;
    int Count = 0;
    TPiece Pieces[MaxPieces];
    // Working room of Flush.
    int ByTop[MaxPieces];
    int Active[MaxPieces], Joining[MaxPieces];
    TSpan Spans[2 * MaxPieces + 1];
    TRun Runs[2 * MaxPieces + 1];
} Batch;

// The visible parts of the pieces that cover a band (every piece covers a band whole or not at
// all), later pieces over earlier ones, left to right.
int TBatch::SpansOf(int ActiveCount) {
    int count = 0;
    for (int a = 0; a < ActiveCount; ++a) {
        const TPiece& piece = Pieces[Active[a]];
        // Spans[first, last) are those the piece overlaps.
        int first = count;
        while (first > 0 && Spans[first - 1].X2 > piece.X1) --first;
        int last = first;
        while (last < count && Spans[last].X1 < piece.X2) ++last;
        TSpan made[3];
        int m = 0;
        if (first < last && Spans[first].X1 < piece.X1)
            made[m++] = {Spans[first].X1, piece.X1, Spans[first].Piece};
        made[m++] = {piece.X1, piece.X2, &piece};
        if (first < last && Spans[last - 1].X2 > piece.X2)
            made[m++] = {piece.X2, Spans[last - 1].X2, Spans[last - 1].Piece};
        // The spans after them move to their new place, one by one: there are few.
        const int shift = m - (last - first);
        if (shift > 0)
            for (int i = count - 1; i >= last; --i) Spans[i + shift] = Spans[i];
        else if (shift < 0)
            for (int i = last; i < count; ++i) Spans[i + shift] = Spans[i];
        for (int i = 0; i < m; ++i) Spans[first + i] = made[i];
        count += shift;
    }
    return count;
}

void TBatch::DrawRows(int Y1, int Y2, int Count) {
    for (int i = 0; i < Count; ++i) {
        const TPiece& piece = *Spans[i].Piece;
        TRun& run = Runs[i];
        run = {Spans[i].X1, Spans[i].X2, nullptr, 0, nullptr, piece.Pixel};
        if (!piece.Source) continue;
        const TRaster& source = *piece.Source;
        const int sourceY = Y1 - piece.Y1 + piece.SourceY;
        run.From = source.FPixels + static_cast<size_t>(sourceY) * source.FWidth +
                   (run.X1 - piece.X1 + piece.SourceX);
        run.Stride = source.FWidth;
        run.Repeats = source.Repeats() + sourceY;
    }
    const int width = Target_->FWidth, rows = Y2 - Y1;
    std::uint32_t* first = Target_->FPixels + static_cast<size_t>(Y1) * width;
    for (int k = 0; k < rows;) {
        std::uint32_t* row = first + static_cast<size_t>(k) * width;
        for (int i = 0; i < Count; ++i) {
            const TRun& run = Runs[i];
            if (run.From)
                CopyRow(row + run.X1, run.From + static_cast<size_t>(k) * run.Stride,
                        run.X2 - run.X1);
            else
                std::fill(row + run.X1, row + run.X2, run.Pixel);
        }
        // The rows after it that repeat the one above in every piece: copies of it, each stretch
        // of side by side parts at once.
        int same = rows - k - 1;
        for (int i = 0; i < Count && same > 0; ++i)
            if (Runs[i].Repeats) same = std::min(same, Runs[i].Repeats[k + 1]);
        for (int i = 0; i < Count && same > 0;) {
            int end = i + 1;
            while (end < Count && Runs[end].X1 == Runs[end - 1].X2) ++end;
            const int x1 = Runs[i].X1, columns = Runs[end - 1].X2 - x1;
            for (int r = 1; r <= same; ++r)
                CopyRow(row + static_cast<size_t>(r) * width + x1, row + x1, columns);
            i = end;
        }
        k += 1 + same;
    }
}

void TBatch::Flush() noexcept {
    if (!Count) return;
    const int count = Count;
    Count = 0;
    Target_->FRepeatsKnown = false;

    // The pieces by their top rows, in order where they share one: a frame queues them almost
    // so already.
    for (int i = 0; i < count; ++i) {
        int at = i;
        for (; at > 0 && Pieces[ByTop[at - 1]].Y1 > Pieces[i].Y1; --at) ByTop[at] = ByTop[at - 1];
        ByTop[at] = i;
    }
    // Bands of rows where the same pieces lie, from one piece's top or bottom edge to the next.
    int active = 0, next = 0;
    int y1 = Pieces[ByTop[0]].Y1;
    while (next < count || active) {
        int kept = 0;
        for (int a = 0; a < active; ++a)
            if (Pieces[Active[a]].Y2 > y1) Active[kept++] = Active[a];
        // The pieces that start here joined in order.
        int joined = 0;
        while (next < count && Pieces[ByTop[next]].Y1 == y1) Joining[joined++] = ByTop[next++];
        int a = kept, j = joined;
        active = kept + joined;
        for (int out = active; j > 0;)
            Active[--out] = a > 0 && Active[a - 1] > Joining[j - 1] ? Active[--a] : Joining[--j];
        int y2 = next < count ? Pieces[ByTop[next]].Y1 : INT_MAX;
        for (int i = 0; i < active; ++i) y2 = std::min(y2, Pieces[Active[i]].Y2);
        if (active) DrawRows(y1, y2, SpansOf(active));
        y1 = y2;
    }
}

void TStamp::Keep(const std::uint32_t* Picture, int Stride, int Width, int Height,
                  std::uint32_t Ground, int Left, int Top) {
    for (int y = 0; y < Height; ++y) {
        const std::uint32_t* row = Picture + static_cast<size_t>(y) * Stride;
        for (int x = 0; x < Width;) {
            if (row[x] == Ground) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < Width && row[x] != Ground) ++x;
            Runs.push_back({first - Left, y - Top, x - first, Pixels.size()});
            Pixels.insert(Pixels.end(), row + first, row + x);
        }
    }
}

TRaster::TRaster(int Width, int Height)
    : FMemory(static_cast<size_t>(std::max(Width, 0)) * std::max(Height, 0)),
      FWidth(std::max(Width, 0)), FHeight(std::max(Height, 0)), FPixels(FMemory.data()) {}

TRaster::TRaster(int Width, int Height, std::uint32_t* Pixels)
    : FWidth(Pixels ? std::max(Width, 0) : 0), FHeight(Pixels ? std::max(Height, 0) : 0),
      FPixels(Pixels) {}

TRaster::~TRaster() {
    Batch.Forget(*this);
}

std::uint32_t* TRaster::Settled() const noexcept {
    if (!Batch.Empty()) Batch.Flush();
    return FPixels;
}

const int* TRaster::Repeats() const {
    if (!FRepeatsKnown) {
        FRepeats.assign(static_cast<size_t>(FHeight) + 1, 0);
        const size_t bytes = static_cast<size_t>(FWidth) * sizeof(std::uint32_t);
        for (int y = FHeight - 1; y > 0; --y) {
            const std::uint32_t* row = FPixels + static_cast<size_t>(y) * FWidth;
            if (std::memcmp(row, row - FWidth, bytes) == 0) FRepeats[y] = 1 + FRepeats[y + 1];
        }
        FRepeatsKnown = true;
    }
    return FRepeats.data();
}

void TRaster::Fill(int X1, int Y1, int X2, int Y2, std::uint32_t Pixel) {
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, FWidth);
    Y2 = std::min(Y2, FHeight);
    if (X1 >= X2 || Y1 >= Y2) return;
    Batch.Queue(*this, {nullptr, Pixel, X1, Y1, X2, Y2, 0, 0});
}

void TRaster::Put(int X, int Y, std::uint32_t Pixel) noexcept {
    if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
    Settled()[static_cast<size_t>(Y) * FWidth + X] = Pixel;
    FRepeatsKnown = false;
}

void TRaster::Draw(int X, int Y, const TRaster& Source) {
    const auto [x1, x2] = Clip(X, Source.FWidth, FWidth);
    const auto [y1, y2] = Clip(Y, Source.FHeight, FHeight);
    if (x1 >= x2 || y1 >= y2) return;
    const int columns = x2 - x1;
    if (&Source != this && (columns < Source.FWidth || columns < FWidth)) {
        Batch.Queue(*this, {&Source, 0, x1, y1, x2, y2, x1 - X, y1 - Y});
        return;
    }
    // Whole rows onto whole rows as one block; an image onto itself as it is now.
    const std::uint32_t* from = Source.Settled() + static_cast<size_t>(y1 - Y) * Source.FWidth;
    std::uint32_t* to = FPixels + static_cast<size_t>(y1) * FWidth;
    FRepeatsKnown = false;
    const int rows = y2 - y1;
    if (&Source != this) {
        std::memcpy(to, from, sizeof *to * columns * static_cast<size_t>(rows));
        return;
    }
    // Moved downwards, the rows are taken from the bottom up, before they are written over.
    for (int k = 0; k < rows; ++k) {
        const size_t row = static_cast<size_t>(Y > 0 ? rows - 1 - k : k) * FWidth;
        std::memmove(to + row + x1, from + row + (x1 - X), sizeof *to * columns);
    }
}

const TStamp& TRaster::StampOf(const TFont& Font, const TBrush& Brush, const std::string& Text) {
    ++FUses;
    for (TKept& kept : FStamps)
        if (kept.Text == Text && SameFace(kept.Font, Font) && kept.Font.Color == Font.Color &&
            kept.Brush.Style == Brush.Style &&
            (Brush.Style == bsClear || kept.Brush.Color == Brush.Color)) {
            kept.Used = FUses;
            return kept.Stamp;
        }
    // A counter's new value takes the place of the text least lately written.
    TKept made{Font, Brush, Text, FirstDrawing(Font, Brush, Text), FUses};
    if (FStamps.size() < MaxStamps) return FStamps.emplace_back(std::move(made)).Stamp;
    TKept& oldest = *std::min_element(FStamps.begin(), FStamps.end(),
                                      [](auto& A, auto& B) { return A.Used < B.Used; });
    return (oldest = std::move(made)).Stamp;
}

void TRaster::Write(int X, int Y, const TFont& Font, const TBrush& Brush, const std::string& Text) {
    const TStamp& stamp = StampOf(Font, Brush, Text);
    std::uint32_t* pixels = Settled();
    FRepeatsKnown = false;
    for (const TStamp::TRun& run : stamp.Runs) {
        const long long y = static_cast<long long>(Y) + run.Row;
        if (y < 0 || y >= FHeight) continue;
        const long long x = static_cast<long long>(X) + run.Column;
        const auto [x1, x2] = Clip(x, run.Length, FWidth);
        if (x1 < x2)
            CopyRow(pixels + y * FWidth + x1, stamp.Pixels.data() + run.First + (x1 - x), x2 - x1);
    }
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(std::unique_ptr<TDevice> Device) : FDevice(std::move(Device)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (!FDevice || X2 <= X1 || Y2 <= Y1) return;
    TRaster& raster = FDevice->Raster;
    const std::uint32_t pen = PixelOf(Pen.Color);
    if (Brush.Style == bsSolid) raster.Fill(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, PixelOf(Brush.Color));
    raster.Fill(X1, Y1, X2, Y1 + 1, pen);
    raster.Fill(X1, Y2 - 1, X2, Y2, pen);
    raster.Fill(X1, Y1, X1 + 1, Y2, pen);
    raster.Fill(X2 - 1, Y1, X2, Y2, pen);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (FDevice) FDevice->Raster.Write(X, Y, Font, Brush, Text);
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    if (!FDevice) return;
    const auto [x1, x2] = Clip(X, Width, FDevice->Raster.Width());
    const auto [y1, y2] = Clip(Y, Height, FDevice->Raster.Height());
    // Every bit set, the fourth byte too, on every system: white is all ones in each one's order.
    FDevice->Raster.Fill(x1, y1, x2, y2, 0xFFFFFFFFu);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) noexcept {
    if (FDevice) FDevice->Raster.Put(X, Y, PixelOf(Color));
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (FDevice) FDevice->Raster.Draw(X, Y, Graphic.Canvas().Device()->Raster);
}

TBitmap::TBitmap(int Width, int Height)
    : FWidth(Width), FHeight(Height), Surface(std::make_unique<TCanvas::TDevice>(Width, Height)) {
    Surface.PatBltWhiteness(0, 0, Width, Height);
}

TColor TBitmap::Pixel(int X, int Y) const {
    return ColorOf(Surface.Device()->Raster.At(X, Y));
}
