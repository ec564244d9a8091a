#include "Device.h"
#include "Faces.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <stb_truetype.h>

namespace {

// Room around a text's cell for glyphs that overhang it.
constexpr int StampMargin = 4;
constexpr size_t MaxStamps = 16;
// A glyph's pixel is ink where the outline covers at least half of it: one bit, so that a frame
// holds only the standard colours.
constexpr unsigned char InkCoverage = 128;

// Copies and fills wait in one batch, for one image at a time, until anything else is drawn or
// read. A frame is a backdrop, some hundreds of cells over it and the panel's fill: copied one
// by one, its rows of 26 pixels cost a call each. The batch instead writes each row of the image
// once, with the visible part of each piece only, and a row that repeats the one above in every
// piece (the cells' insides, the fill) as one copy of that row.
struct TPiece {
    const TCanvas::TDevice* Source; // none for a fill
    std::uint32_t Color;
    int X1, Y1, X2, Y2;   // on the image, clipped to it
    int SourceX, SourceY; // of the pixel at X1, Y1
};

// A piece's visible part in one band of rows; they lie side by side, in order.
struct TSpan {
    int X1, X2;
    const TPiece* Piece;
};

// A visible part as the rows of a band take it: where its pixels start in the band's first row,
// and for each row whether it repeats the one above.
struct TRun {
    int X1, X2;
    const std::uint32_t* From; // none for a fill
    int Stride;
    const std::uint8_t* LikeAbove;
    std::uint32_t Color;
};

// Fixed arrays: the batch lives as long as the program, and an image destroyed at exit must
// still find it in one piece.
constexpr int MaxPieces = 512;
struct TBatch {
    TCanvas::TDevice* Target = nullptr;
    int Count = 0;
    TPiece Pieces[MaxPieces];
    // Working room of Flush.
    int ByTop[MaxPieces];
    int Active[MaxPieces], Joining[MaxPieces];
    TSpan Spans[2 * MaxPieces + 1];
    TRun Runs[2 * MaxPieces + 1];
} Batch;

const std::vector<std::uint8_t>& LikeAbove(const TCanvas::TDevice& Device) {
    auto& device = const_cast<TCanvas::TDevice&>(Device);
    if (!device.LikeAboveKnown) {
        device.LikeAbove.assign(device.Height, 0);
        const size_t bytes = static_cast<size_t>(device.Width) * sizeof(std::uint32_t);
        for (int y = 1; y < device.Height; ++y) {
            const std::uint32_t* row = device.Pixels.data() + static_cast<size_t>(y) * device.Width;
            device.LikeAbove[y] = std::memcmp(row, row - device.Width, bytes) == 0;
        }
        device.LikeAboveKnown = true;
    }
    return device.LikeAbove;
}

// The visible parts of the pieces that cover a band (every piece covers a band whole or not at
// all), later pieces over earlier ones, left to right.
int SpansOf(int ActiveCount, TSpan* Spans) {
    int count = 0;
    for (int a = 0; a < ActiveCount; ++a) {
        const TPiece& piece = Batch.Pieces[Batch.Active[a]];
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

void DrawRows(TCanvas::TDevice& Target, int Y1, int Y2, const TSpan* Spans, int Count) {
    TRun* runs = Batch.Runs;
    for (int i = 0; i < Count; ++i) {
        const TPiece& piece = *Spans[i].Piece;
        TRun& run = runs[i];
        run = {Spans[i].X1, Spans[i].X2, nullptr, 0, nullptr, piece.Color};
        if (!piece.Source) continue;
        const TCanvas::TDevice& source = *piece.Source;
        const int sourceY = Y1 - piece.Y1 + piece.SourceY;
        run.From = source.Pixels.data() + static_cast<size_t>(sourceY) * source.Width +
                   (run.X1 - piece.X1 + piece.SourceX);
        run.Stride = source.Width;
        run.LikeAbove = LikeAbove(source).data() + sourceY;
    }
    const int width = Target.Width;
    std::uint32_t* row = Target.Pixels.data() + static_cast<size_t>(Y1) * width;
    for (int k = 0; k < Y2 - Y1; ++k, row += width) {
        for (int i = 0; i < Count;) {
            const TRun& run = runs[i];
            // Side by side parts that repeat the row above: one copy from there.
            if (k > 0 && (!run.LikeAbove || run.LikeAbove[k])) {
                int end = i + 1;
                while (end < Count && runs[end].X1 == runs[end - 1].X2 &&
                       (!runs[end].LikeAbove || runs[end].LikeAbove[k]))
                    ++end;
                const int x1 = run.X1, x2 = runs[end - 1].X2;
                std::memcpy(row + x1, row - width + x1, (x2 - x1) * sizeof *row);
                i = end;
                continue;
            }
            if (run.From)
                std::memcpy(row + run.X1, run.From + static_cast<size_t>(k) * run.Stride,
                            (run.X2 - run.X1) * sizeof *row);
            else
                std::fill(row + run.X1, row + run.X2, run.Color);
            ++i;
        }
    }
}

void Flush() noexcept {
    if (!Batch.Count) return;
    TCanvas::TDevice& target = *Batch.Target;
    const int count = Batch.Count;
    Batch.Count = 0;
    target.LikeAboveKnown = false;

    // The pieces by their top rows, in order where they share one: a frame queues them almost
    // so already.
    int* byTop = Batch.ByTop;
    for (int i = 0; i < count; ++i) {
        int at = i;
        for (; at > 0 && Batch.Pieces[byTop[at - 1]].Y1 > Batch.Pieces[i].Y1; --at)
            byTop[at] = byTop[at - 1];
        byTop[at] = i;
    }
    // Bands of rows where the same pieces lie, from one piece's top or bottom edge to the next.
    int active = 0, next = 0;
    int y1 = Batch.Pieces[byTop[0]].Y1;
    while (next < count || active) {
        int kept = 0;
        for (int a = 0; a < active; ++a)
            if (Batch.Pieces[Batch.Active[a]].Y2 > y1) Batch.Active[kept++] = Batch.Active[a];
        // The pieces that start here joined in order.
        int joined = 0;
        while (next < count && Batch.Pieces[byTop[next]].Y1 == y1)
            Batch.Joining[joined++] = byTop[next++];
        int a = kept, j = joined;
        active = kept + joined;
        for (int out = active; j > 0;)
            Batch.Active[--out] = a > 0 && Batch.Active[a - 1] > Batch.Joining[j - 1]
                                      ? Batch.Active[--a]
                                      : Batch.Joining[--j];
        int y2 = next < count ? Batch.Pieces[byTop[next]].Y1 : INT_MAX;
        for (int i = 0; i < active; ++i) y2 = std::min(y2, Batch.Pieces[Batch.Active[i]].Y2);
        if (active) DrawRows(target, y1, y2, Batch.Spans, SpansOf(active, Batch.Spans));
        y1 = y2;
    }
}

// Anything but a copy or a fill into the batch's image waits for the batch first.
void Queue(TCanvas::TDevice& Target, const TPiece& Piece) {
    if (Batch.Target != &Target || Batch.Count == MaxPieces) Flush();
    Batch.Target = &Target;
    Batch.Pieces[Batch.Count++] = Piece;
}

void Fill(TCanvas::TDevice& Device, int X1, int Y1, int X2, int Y2, TColor Color) {
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, Device.Width);
    Y2 = std::min(Y2, Device.Height);
    if (X1 >= X2 || Y1 >= Y2) return;
    Queue(Device, {nullptr, PixelOf(Color), X1, Y1, X2, Y2, 0, 0});
}

// A built-in face, read once.
struct TLoadedFace {
    const TFace* Face;
    stbtt_fontinfo Info;
};

const stbtt_fontinfo& InfoOf(const TFace& Face) {
    static std::vector<TLoadedFace> loaded;
    for (const TLoadedFace& face : loaded)
        if (face.Face == &Face) return face.Info;
    TLoadedFace face{&Face, {}};
    stbtt_InitFont(&face.Info, Face.Data, stbtt_GetFontOffsetForIndex(Face.Data, 0));
    loaded.push_back(face);
    return loaded.back().Info;
}

// A text laid out in a face at a size: its glyphs' places on the pen line, whole pixels each, as
// the desktop builds place glyphs that are drawn without antialiasing.
struct TLayout {
    int Ascent = 0, Descent = 0, Advance = 0;
    struct TGlyph {
        int Index, X;
    };
    std::vector<TGlyph> Glyphs;
};

TLayout LayOut(const stbtt_fontinfo& Info, float Scale, const std::string& Text) {
    TLayout layout;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&Info, &ascent, &descent, &gap);
    layout.Ascent = static_cast<int>(std::ceil(ascent * Scale));
    layout.Descent = static_cast<int>(std::ceil(-descent * Scale));
    int previous = 0;
    for (unsigned char c : Text) {
        // The game's texts are ASCII; a byte of a longer UTF-8 sequence has no glyph here.
        const int glyph = stbtt_FindGlyphIndex(&Info, c < 0x80 ? c : 0);
        if (previous)
            layout.Advance += static_cast<int>(
                std::lround(stbtt_GetGlyphKernAdvance(&Info, previous, glyph) * Scale));
        layout.Glyphs.push_back({glyph, layout.Advance});
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&Info, glyph, &advance, &bearing);
        layout.Advance += static_cast<int>(std::lround(advance * Scale));
        previous = glyph;
    }
    return layout;
}

const TCanvas::TDevice::TStamp& StampOf(TCanvas::TDevice& Device, const TFont& Font,
                                        const TBrush& Brush, const std::string& Text) {
    for (const TCanvas::TDevice::TStamp& stamp : Device.Stamps)
        if (stamp.Text == Text && SameFace(stamp.Font, Font) && stamp.Font.Color == Font.Color &&
            stamp.Brush.Style == Brush.Style &&
            (Brush.Style == bsClear || stamp.Brush.Color == Brush.Color))
            return stamp;

    const TFace* face = FaceFor(Font.Name, Font.Style == fsBold);
    const stbtt_fontinfo& info = InfoOf(face ? *face : WindowFace());
    // Points at 96 dots per inch, as the layout was made: 12 points are 16 pixels.
    const int pixels = (Font.Size * 96 + 36) / 72;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    const TLayout layout = LayOut(info, scale, Text);

    TCanvas::TDevice::TStamp stamp{Font,
                                   Brush,
                                   Text,
                                   layout.Advance + 2 * StampMargin,
                                   layout.Ascent + layout.Descent + 2 * StampMargin,
                                   {}};
    stamp.Pixels.assign(static_cast<size_t>(stamp.Width) * stamp.Height, 0);
    if (Brush.Style == bsSolid)
        for (int y = StampMargin; y < stamp.Height - StampMargin; ++y)
            std::fill_n(stamp.Pixels.begin() + y * stamp.Width + StampMargin, layout.Advance,
                        PixelOf(Brush.Color));
    const int baseline = StampMargin + layout.Ascent;
    std::vector<unsigned char> coverage;
    for (const TLayout::TGlyph& glyph : layout.Glyphs) {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&info, glyph.Index, scale, scale, &x0, &y0, &x1, &y1);
        const int w = x1 - x0, h = y1 - y0;
        if (w <= 0 || h <= 0) continue;
        coverage.assign(static_cast<size_t>(w) * h, 0);
        stbtt_MakeGlyphBitmap(&info, coverage.data(), w, h, w, scale, scale, glyph.Index);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = StampMargin + glyph.X + x0 + x, py = baseline + y0 + y;
                if (coverage[y * w + x] < InkCoverage || px < 0 || py < 0 || px >= stamp.Width ||
                    py >= stamp.Height)
                    continue;
                stamp.Pixels[py * stamp.Width + px] = PixelOf(Font.Color);
            }
    }
    if (Device.Stamps.size() == MaxStamps) Device.Stamps.erase(Device.Stamps.begin());
    Device.Stamps.push_back(std::move(stamp));
    return Device.Stamps.back();
}

void Stamp(TCanvas::TDevice& Device, int X, int Y, const TCanvas::TDevice::TStamp& Kept) {
    Flush();
    Device.LikeAboveKnown = false;
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + Kept.Width, Device.Width);
    const int y2 = std::min(Y + Kept.Height, Device.Height);
    for (int y = y1; y < y2; ++y) {
        const std::uint32_t* from = Kept.Pixels.data() + (y - Y) * Kept.Width - X;
        std::uint32_t* to = Device.Pixels.data() + y * Device.Width;
        for (int x = x1; x < x2; ++x)
            if (from[x]) to[x] = from[x];
    }
}

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height)
    : Width(std::max(Width, 0)), Height(std::max(Height, 0)),
      Pixels(static_cast<size_t>(this->Width) * this->Height) {}

TCanvas::TDevice::~TDevice() {
    bool used = Batch.Target == this;
    for (int i = 0; i < Batch.Count && !used; ++i) used = Batch.Pieces[i].Source == this;
    if (used) Flush();
    if (Batch.Target == this) Batch.Target = nullptr;
}

const std::uint32_t* PixelsOf(const TBitmap& Bitmap) {
    Flush();
    return Bitmap.Canvas().Device()->Pixels.data();
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(std::unique_ptr<TDevice> Device) : FDevice(std::move(Device)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (!FDevice || X2 <= X1 || Y2 <= Y1) return;
    TDevice& device = *FDevice;
    if (Brush.Style == bsSolid) Fill(device, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, Brush.Color);
    Fill(device, X1, Y1, X2, Y1 + 1, Pen.Color);
    Fill(device, X1, Y2 - 1, X2, Y2, Pen.Color);
    Fill(device, X1, Y1, X1 + 1, Y2, Pen.Color);
    Fill(device, X2 - 1, Y1, X2, Y2, Pen.Color);
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    if (FDevice) Fill(*FDevice, X, Y, X + Width, Y + Height, clWhite);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) noexcept {
    if (!FDevice || X < 0 || Y < 0 || X >= FDevice->Width || Y >= FDevice->Height) return;
    if (Batch.Count) Flush();
    FDevice->LikeAboveKnown = false;
    FDevice->Pixels[static_cast<size_t>(Y) * FDevice->Width + X] = PixelOf(Color);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FDevice) return;
    Stamp(*FDevice, X - StampMargin, Y - StampMargin, StampOf(*FDevice, Font, Brush, Text));
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (!FDevice) return;
    TDevice& target = *FDevice;
    const TDevice& source = *Graphic.Canvas().Device();
    // In 64 bits, so that a place far outside the image does not wrap round into it.
    const long long x1 = std::max<long long>(X, 0), y1 = std::max<long long>(Y, 0);
    const long long x2 =
        std::min<long long>(static_cast<long long>(X) + source.Width, target.Width);
    const long long y2 =
        std::min<long long>(static_cast<long long>(Y) + source.Height, target.Height);
    if (x1 >= x2 || y1 >= y2) return;
    const std::uint32_t* from = source.Pixels.data() + (y1 - Y) * source.Width + (x1 - X);
    std::uint32_t* to = target.Pixels.data() + y1 * target.Width + x1;
    const size_t count = static_cast<size_t>(x2 - x1);
    if (&source == &target ||
        (count == static_cast<size_t>(source.Width) && source.Width == target.Width)) {
        // Whole rows onto whole rows as one block; an image onto itself as it is now.
        Flush();
        target.LikeAboveKnown = false;
        if (&source != &target) {
            std::memcpy(to, from, count * sizeof *to * static_cast<size_t>(y2 - y1));
            return;
        }
        for (long long y = y1; y < y2; ++y, from += source.Width, to += target.Width)
            std::memmove(to, from, count * sizeof *to);
        return;
    }
    Queue(target, {&source, 0, static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                   static_cast<int>(y2), static_cast<int>(x1 - X), static_cast<int>(y1 - Y)});
}

TBitmap::TBitmap(int Width, int Height)
    : FWidth(Width), FHeight(Height), Surface(std::make_unique<TCanvas::TDevice>(Width, Height)) {
    Surface.PatBltWhiteness(0, 0, Width, Height);
}

TColor TBitmap::Pixel(int X, int Y) const {
    Flush();
    const TCanvas::TDevice& device = *Surface.Device();
    return ColorOf(device.Pixels[static_cast<size_t>(Y) * device.Width + X]);
}
