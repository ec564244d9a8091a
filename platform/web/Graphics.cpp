#include "Device.h"
#include "Faces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <stb_truetype.h>

namespace {

// Room around a text's cell for glyphs that overhang it.
constexpr int Margin = 4;
// A glyph's pixel is ink where the outline covers at least half of it: one bit, so that a frame
// holds only the standard colours.
constexpr unsigned char InkCoverage = 128;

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

} // namespace

const std::uint32_t* PixelsOf(const TBitmap& Bitmap) {
    return Bitmap.Canvas().Device()->Raster.Settled();
}

TStamp FirstDrawing(const TFont& Font, const TBrush& Brush, const std::string& Text) {
    const TFace* face = FaceFor(Font.Name, Font.Style == fsBold);
    const stbtt_fontinfo& info = InfoOf(face ? *face : WindowFace());
    // Points at 96 dots per inch, as the layout was made: 12 points are 16 pixels.
    const int pixels = (Font.Size * 96 + 36) / 72;
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixels));
    const TLayout layout = LayOut(info, scale, Text);

    const int width = layout.Advance + 2 * Margin;
    const int height = layout.Ascent + layout.Descent + 2 * Margin;
    // 0 where nothing is drawn: every pixel drawn is opaque.
    std::vector<std::uint32_t> picture(static_cast<size_t>(width) * height, 0);
    if (Brush.Style == bsSolid)
        for (int y = Margin; y < height - Margin; ++y)
            std::fill_n(picture.begin() + y * width + Margin, layout.Advance, PixelOf(Brush.Color));
    const int baseline = Margin + layout.Ascent;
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
                const int px = Margin + glyph.X + x0 + x, py = baseline + y0 + y;
                if (coverage[y * w + x] >= InkCoverage && px >= 0 && py >= 0 && px < width &&
                    py < height)
                    picture[py * width + px] = PixelOf(Font.Color);
            }
    }
    TStamp stamp;
    stamp.Keep(picture.data(), width, width, height, 0, Margin, Margin);
    return stamp;
}
