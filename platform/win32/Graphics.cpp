#include "Device.h"

#include <functional>
#include <string>

namespace {

// The frame is laid out in pixels at 96 dots per inch; a denser screen has the whole frame
// scaled, so its texts keep their room: 12 points are 16 pixels.
constexpr int FrameDotsPerInch = 96;

std::wstring Utf16(const std::string& Text) {
    if (Text.empty()) return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), wide.data(),
                        length);
    return wide;
}

// Finds the object made for Key, or makes it once.
template <typename TKey, typename THandle, typename TSame, typename TMake>
THandle Cached(std::vector<std::pair<TKey, THandle>>& Made, const TKey& Key, TSame Same,
               TMake Make) {
    for (const auto& [key, handle] : Made)
        if (Same(key, Key)) return handle;
    Made.emplace_back(Key, Make());
    return Made.back().second;
}

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height) : Dc(CreateCompatibleDC(nullptr)) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = Width;
    info.bmiHeader.biHeight = -Height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Image = CreateDIBSection(Dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    Bits = static_cast<std::uint32_t*>(bits);
    FormerImage = SelectObject(Dc, Image);
}

TCanvas::TDevice::~TDevice() {
    // Nothing made here may stay selected into the context when it is deleted.
    SelectObject(Dc, GetStockObject(BLACK_PEN));
    SelectObject(Dc, GetStockObject(WHITE_BRUSH));
    SelectObject(Dc, GetStockObject(SYSTEM_FONT));
    for (const auto& made : Pens) DeleteObject(made.second);
    for (const auto& made : Brushes) DeleteObject(made.second);
    for (const auto& made : Fonts) DeleteObject(made.second);
    SelectObject(Dc, FormerImage);
    DeleteObject(Image);
    DeleteDC(Dc);
}

HPEN TCanvas::TDevice::PenOf(TColor Color) {
    return Cached(Pens, Color, std::equal_to<TColor>(),
                  [Color] { return CreatePen(PS_SOLID, 1, ColorRefOf(Color)); });
}

HBRUSH TCanvas::TDevice::BrushOf(TColor Color) {
    return Cached(Brushes, Color, std::equal_to<TColor>(),
                  [Color] { return CreateSolidBrush(ColorRefOf(Color)); });
}

HFONT TCanvas::TDevice::FontOf(const TFont& Font) {
    return Cached(Fonts, Font, SameFace, [&Font] {
        // Glyphs in one colour, so that a frame holds only the standard colours.
        return CreateFontW(-MulDiv(Font.Size, FrameDotsPerInch, 72), 0, 0, 0,
                           Font.Style == fsBold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                           DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           Utf16(Font.Name).c_str());
    });
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(std::unique_ptr<TDevice> Device) : FDevice(std::move(Device)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (!FDevice) return;
    SelectObject(FDevice->Dc, FDevice->PenOf(Pen.Color));
    SelectObject(FDevice->Dc, Brush.Style == bsSolid ? FDevice->BrushOf(Brush.Color)
                                                     : GetStockObject(NULL_BRUSH));
    ::Rectangle(FDevice->Dc, X1, Y1, X2, Y2);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FDevice) return;
    HDC dc = FDevice->Dc;
    SelectObject(dc, FDevice->FontOf(Font));
    SetTextColor(dc, ColorRefOf(Font.Color));
    SetBkColor(dc, ColorRefOf(Brush.Color));
    SetBkMode(dc, Brush.Style == bsSolid ? OPAQUE : TRANSPARENT);
    const std::wstring text = Utf16(Text);
    TextOutW(dc, X, Y, text.c_str(), static_cast<int>(text.size()));
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    if (FDevice) PatBlt(FDevice->Dc, X, Y, Width, Height, WHITENESS);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    if (FDevice) ::SetPixel(FDevice->Dc, X, Y, ColorRefOf(Color));
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (!FDevice) return;
    BitBlt(FDevice->Dc, X, Y, Graphic.Width(), Graphic.Height(), Graphic.Canvas().Device()->Dc, 0,
           0, SRCCOPY);
}

TBitmap::TBitmap(int Width, int Height)
    : FWidth(Width), FHeight(Height), Surface(std::make_unique<TCanvas::TDevice>(Width, Height)) {
    Surface.PatBltWhiteness(0, 0, Width, Height);
}

TColor TBitmap::Pixel(int X, int Y) const {
    const TCanvas::TDevice& device = *Surface.Device();
    // GDI may still hold drawing back in a batch of its own.
    GdiFlush();
    // The fourth byte is GDI's: WHITENESS sets it too.
    return device.Bits[Y * FWidth + X] & 0xFFFFFF;
}
