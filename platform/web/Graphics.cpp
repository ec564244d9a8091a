#include "Device.h"
#include "Faces.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <stb_truetype.h>

namespace {

// Room around a text's cell for glyphs that overhang it.
constexpr int InkMargin = 4;
constexpr size_t MaxInks = 16;
// A glyph's pixel is ink where the outline covers at least half of it: one bit, so that a frame
// holds only the standard colours.
constexpr unsigned char InkCoverage = 128;

void Fill(TCanvas::TDevice& Device, int X1, int Y1, int X2, int Y2, TColor Color) {
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, Device.Width);
    Y2 = std::min(Y2, Device.Height);
    if (X1 >= X2 || Y1 >= Y2) return;
    // One row is filled pixel by pixel; the others are copies of it, which run at memory speed.
    std::uint32_t* first = Device.Pixels.data() + static_cast<size_t>(Y1) * Device.Width + X1;
    std::fill_n(first, X2 - X1, PixelOf(Color));
    const size_t bytes = static_cast<size_t>(X2 - X1) * sizeof(std::uint32_t);
    for (int y = Y1 + 1; y < Y2; ++y) std::memcpy(first + (y - Y1) * Device.Width, first, bytes);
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

const TCanvas::TDevice::TInk& InkOf(TCanvas::TDevice& Device, const TFont& Font,
                                    const TBrush& Brush, const std::string& Text) {
    for (const TCanvas::TDevice::TInk& ink : Device.Inks)
        if (ink.Text == Text && SameFace(ink.Font, Font) && ink.Font.Color == Font.Color &&
            ink.Brush.Style == Brush.Style &&
            (Brush.Style == bsClear || ink.Brush.Color == Brush.Color))
            return ink;

    const TFace* face = FaceFor(Font.Name, Font.Style == fsBold);
    const stbtt_fontinfo& info = InfoOf(face ? *face : WindowFace());
    // Points at 96 dots per inch, as the layout was made: 12 points are 16 pixels.
    const int pixels = (Font.Size * 96 + 36) / 72;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    const TLayout layout = LayOut(info, scale, Text);

    TCanvas::TDevice::TInk ink{Font,
                               Brush,
                               Text,
                               layout.Advance + 2 * InkMargin,
                               layout.Ascent + layout.Descent + 2 * InkMargin,
                               {}};
    ink.Pixels.assign(static_cast<size_t>(ink.Width) * ink.Height, 0);
    if (Brush.Style == bsSolid)
        for (int y = InkMargin; y < ink.Height - InkMargin; ++y)
            std::fill_n(ink.Pixels.begin() + y * ink.Width + InkMargin, layout.Advance,
                        PixelOf(Brush.Color));
    const int baseline = InkMargin + layout.Ascent;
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
                const int px = InkMargin + glyph.X + x0 + x, py = baseline + y0 + y;
                if (coverage[y * w + x] < InkCoverage || px < 0 || py < 0 || px >= ink.Width ||
                    py >= ink.Height)
                    continue;
                ink.Pixels[py * ink.Width + px] = PixelOf(Font.Color);
            }
    }
    if (Device.Inks.size() == MaxInks) Device.Inks.erase(Device.Inks.begin());
    Device.Inks.push_back(std::move(ink));
    return Device.Inks.back();
}

void Stamp(TCanvas::TDevice& Device, int X, int Y, const TCanvas::TDevice::TInk& Ink) {
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + Ink.Width, Device.Width);
    const int y2 = std::min(Y + Ink.Height, Device.Height);
    for (int y = y1; y < y2; ++y) {
        const std::uint32_t* from = Ink.Pixels.data() + (y - Y) * Ink.Width - X;
        std::uint32_t* to = Device.Pixels.data() + y * Device.Width;
        for (int x = x1; x < x2; ++x)
            if (from[x]) to[x] = from[x];
    }
}

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height)
    : Width(std::max(Width, 0)), Height(std::max(Height, 0)),
      Pixels(static_cast<size_t>(this->Width) * this->Height) {}

const std::uint32_t* PixelsOf(const TBitmap& Bitmap) {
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

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    if (!FDevice || X < 0 || Y < 0 || X >= FDevice->Width || Y >= FDevice->Height) return;
    FDevice->Pixels[static_cast<size_t>(Y) * FDevice->Width + X] = PixelOf(Color);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FDevice) return;
    Stamp(*FDevice, X - InkMargin, Y - InkMargin, InkOf(*FDevice, Font, Brush, Text));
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
    if (count == static_cast<size_t>(source.Width) && source.Width == target.Width) {
        std::memcpy(to, from, count * sizeof *to * static_cast<size_t>(y2 - y1)); // one block
        return;
    }
    for (long long y = y1; y < y2; ++y, from += source.Width, to += target.Width)
        std::memcpy(to, from, count * sizeof *to);
}

TBitmap::TBitmap(int Width, int Height)
    : FWidth(Width), FHeight(Height), Surface(std::make_unique<TCanvas::TDevice>(Width, Height)) {
    Surface.PatBltWhiteness(0, 0, Width, Height);
}

TColor TBitmap::Pixel(int X, int Y) const {
    const TCanvas::TDevice& device = *Surface.Device();
    return ColorOf(device.Pixels[static_cast<size_t>(Y) * device.Width + X]);
}
