#include "Device.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The frame is laid out in pixels at 96 dots per inch; a denser screen has the whole frame
// scaled, so its texts keep their room: 12 points are 16 pixels.
constexpr int FrameDotsPerInch = 96;
// A text kept may be a few frames wide, no more.
constexpr int MaxStampSide = 2048;

HBITMAP DibSection(HDC Dc, int Width, int Height) {
    if (Width <= 0 || Height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    return CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
}

std::uint32_t* BitsOf(HBITMAP Image) {
    DIBSECTION section{};
    if (!Image || !GetObjectW(Image, sizeof section, &section)) return nullptr;
    return static_cast<std::uint32_t*>(section.dsBm.bmBits);
}

std::wstring Utf16(const std::string& Text) {
    if (Text.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), wide.data(),
                        length);
    return wide;
}

// Where texts are drawn the first time, with the fonts a frame asks for hundreds of times.
struct TTextDrawing {
    std::unique_ptr<TCanvas::TDevice> Scratch = std::make_unique<TCanvas::TDevice>(64, 64);
    std::vector<std::pair<TFont, HFONT>> Fonts;

    ~TTextDrawing() {
        // No font may stay selected into a context when it is deleted.
        Scratch.reset();
        for (const auto& made : Fonts) DeleteObject(made.second);
    }
};

TTextDrawing& TextDrawing() {
    static TTextDrawing drawing;
    return drawing;
}

// A ground that neither the glyphs' colour nor the box's is, so that every pixel TextOut writes
// differs from it.
std::uint32_t GroundFor(const TFont& Font, const TBrush& Brush) {
    std::uint32_t ground = 0x010203;
    while (ground == PixelOf(Font.Color) ||
           (Brush.Style == bsSolid && ground == PixelOf(Brush.Color)))
        ground += 0x030303;
    return ground;
}

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height)
    : Dc(CreateCompatibleDC(nullptr)), Image(DibSection(Dc, Width, Height)),
      Raster(Width, Height, BitsOf(Image)) {
    if (Image) FormerImage = SelectObject(Dc, Image);
}

TCanvas::TDevice::~TDevice() {
    // Whatever the raster still holds back is written while its memory is there.
    Raster.Settled();
    SelectObject(Dc, GetStockObject(SYSTEM_FONT));
    if (Image) {
        SelectObject(Dc, FormerImage);
        DeleteObject(Image);
    }
    DeleteDC(Dc);
}

HDC DcOf(const TBitmap& Bitmap) {
    const TCanvas::TDevice& device = *Bitmap.Canvas().Device();
    device.Raster.Settled();
    return device.Dc;
}

HFONT FontOf(const TFont& Font) {
    std::vector<std::pair<TFont, HFONT>>& fonts = TextDrawing().Fonts;
    for (const auto& [font, made] : fonts)
        if (SameFace(font, Font)) return made;
    // Glyphs in one colour, so that a frame holds only the standard colours.
    fonts.emplace_back(Font, CreateFontW(-MulDiv(Font.Size, FrameDotsPerInch, 72), 0, 0, 0,
                                         Font.Style == fsBold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                         FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                         CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                                         DEFAULT_PITCH | FF_DONTCARE, Utf16(Font.Name).c_str()));
    return fonts.back().second;
}

// Drawn over a ground of its own, which shows the pixels TextOut writes; nothing if GDI cannot
// measure or make room for it, or the text is too large to keep.
TStamp FirstDrawing(const TFont& Font, const TBrush& Brush, const std::string& Text) {
    std::unique_ptr<TCanvas::TDevice>& scratch = TextDrawing().Scratch;
    const HFONT face = FontOf(Font);
    SelectObject(scratch->Dc, face);
    const std::wstring text = Utf16(Text);
    SIZE box{};
    TEXTMETRICW metrics{};
    if (!GetTextExtentPoint32W(scratch->Dc, text.c_str(), static_cast<int>(text.size()), &box) ||
        !GetTextMetricsW(scratch->Dc, &metrics))
        return {};
    // Glyphs may reach out of their cell: a line's height on every side holds any overhang.
    const int margin = metrics.tmHeight;
    if (box.cx > MaxStampSide || box.cy > MaxStampSide || margin > MaxStampSide) return {};
    const int width = box.cx + 2 * margin, height = box.cy + 2 * margin;
    if (scratch->Raster.Width() < width || scratch->Raster.Height() < height) {
        const int wider = std::max(scratch->Raster.Width(), width);
        const int higher = std::max(scratch->Raster.Height(), height);
        scratch.reset();
        scratch = std::make_unique<TCanvas::TDevice>(wider, higher);
        SelectObject(scratch->Dc, face);
    }
    std::uint32_t* pixels = scratch->Raster.Settled();
    if (!pixels) return {};

    const std::uint32_t ground = GroundFor(Font, Brush);
    const int stride = scratch->Raster.Width();
    for (int y = 0; y < height; ++y) std::fill_n(pixels + y * stride, width, ground);
    SetTextColor(scratch->Dc, ColorRefOf(Font.Color));
    SetBkColor(scratch->Dc, ColorRefOf(Brush.Color));
    SetBkMode(scratch->Dc, Brush.Style == bsSolid ? OPAQUE : TRANSPARENT);
    TextOutW(scratch->Dc, margin, margin, text.c_str(), static_cast<int>(text.size()));
    // GDI may hold drawing back in a batch of its own; the pixels are read only after it.
    GdiFlush();
    TStamp stamp;
    stamp.Keep(pixels, stride, width, height, ground, margin, margin);
    return stamp;
}
