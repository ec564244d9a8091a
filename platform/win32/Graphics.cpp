#include "Device.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace {

// The frame is laid out in pixels at 96 dots per inch; a denser screen has the whole frame
// scaled, so its texts keep their room: 12 points are 16 pixels.
constexpr int FrameDotsPerInch = 96;

// The frame has at most six texts at a time.
constexpr size_t MaxStamps = 16;
// A text kept may be a few frames wide, no more.
constexpr int MaxStampSide = 2048;

// GDI may hold drawing back in a batch of its own until GdiFlush; an image's pixels are read or
// written directly only after it. One flush for a run of copies, not one a cell.
void Drawn(TCanvas::TDevice& Device) {
    Device.Batched = true;
}

void Settle(TCanvas::TDevice& Device) {
    if (!Device.Batched) return;
    GdiFlush();
    Device.Batched = false;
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

// Finds the object made for Key, or makes it once.
template <typename TKey, typename THandle, typename TSame, typename TMake>
THandle Cached(std::vector<std::pair<TKey, THandle>>& Made, const TKey& Key, TSame Same,
               TMake Make) {
    for (const auto& [key, handle] : Made)
        if (Same(key, Key)) return handle;
    Made.emplace_back(Key, Make());
    return Made.back().second;
}

// The part of Length places from At on that lies in 0 to Limit, as BitBlt clips to an image;
// wide enough for any int At and Length.
std::pair<int, int> Clip(long long At, long long Length, int Limit) {
    return {static_cast<int>(std::clamp<long long>(At, 0, Limit)),
            static_cast<int>(std::clamp<long long>(At + Length, 0, Limit))};
}

// A call of msvcrt's memcpy costs Wine about 9 ns, more than copying a cell's row of 26 pixels:
// short rows are copied here.
void CopyRow(std::uint32_t* To, const std::uint32_t* From, int Count) {
    if (Count > 64) {
        std::memcpy(To, From, sizeof(std::uint32_t) * Count);
        return;
    }
    int i = 0;
    for (; i + 4 <= Count; i += 4) std::memcpy(To + i, From + i, 16);
    for (; i < Count; ++i) To[i] = From[i];
}

void Prepare(HDC Dc, HFONT Face, const TFont& Font, const TBrush& Brush) {
    SelectObject(Dc, Face);
    SetTextColor(Dc, ColorRefOf(Font.Color));
    SetBkColor(Dc, ColorRefOf(Brush.Color));
    SetBkMode(Dc, Brush.Style == bsSolid ? OPAQUE : TRANSPARENT);
}

// A ground that neither the glyphs' colour nor the box's is, so that every pixel TextOut writes
// differs from it.
std::uint32_t GroundFor(const TFont& Font, const TBrush& Brush) {
    std::uint32_t ground = 0x010203;
    while (ground == (Font.Color & 0xFFFFFF) ||
           (Brush.Style == bsSolid && ground == (Brush.Color & 0xFFFFFF)))
        ground += 0x030303;
    return ground;
}

// The pixels Text writes, drawn again onto the device's scratch image over a ground of its own;
// false if GDI could not measure or make room for it, or the text is too large to keep.
bool Capture(TCanvas::TDevice& Device, HFONT Face, const TFont& Font, const TBrush& Brush,
             const std::wstring& Text, TCanvas::TDevice::TStamp& Into) {
    SIZE box{};
    TEXTMETRICW metrics{};
    if (!GetTextExtentPoint32W(Device.Dc, Text.c_str(), static_cast<int>(Text.size()), &box) ||
        !GetTextMetricsW(Device.Dc, &metrics))
        return false;
    // Glyphs may reach out of their cell: a line's height on every side holds any overhang.
    const int margin = metrics.tmHeight;
    if (box.cx > MaxStampSide || box.cy > MaxStampSide || margin > MaxStampSide) return false;
    const int width = box.cx + 2 * margin, height = box.cy + 2 * margin;
    std::unique_ptr<TCanvas::TDevice>& scratch = Device.Scratch;
    if (!scratch || scratch->Width < width || scratch->Height < height) {
        const int wider = scratch ? std::max(scratch->Width, width) : width;
        const int higher = scratch ? std::max(scratch->Height, height) : height;
        scratch.reset();
        scratch = std::make_unique<TCanvas::TDevice>(wider, higher);
    }
    if (!scratch->Bits) return false;

    const std::uint32_t ground = GroundFor(Font, Brush);
    Settle(*scratch);
    for (int y = 0; y < height; ++y) std::fill_n(scratch->Bits + y * scratch->Width, width, ground);
    Prepare(scratch->Dc, Face, Font, Brush);
    TextOutW(scratch->Dc, margin, margin, Text.c_str(), static_cast<int>(Text.size()));
    GdiFlush();

    const auto written = [ground](std::uint32_t Pixel) {
        return ((Pixel ^ ground) & 0xFFFFFF) != 0;
    };
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = scratch->Bits + y * scratch->Width;
        for (int x = 0; x < width;) {
            if (!written(row[x])) {
                ++x;
                continue;
            }
            const int first = x;
            while (x < width && written(row[x])) ++x;
            Into.Runs.push_back({first - margin, y - margin, x - first, Into.Pixels.size()});
            Into.Pixels.insert(Into.Pixels.end(), row + first, row + x);
        }
    }
    return true;
}

void Stamp(TCanvas::TDevice& Device, const TCanvas::TDevice::TStamp& Kept) {
    for (const TCanvas::TDevice::TStamp::TRun& run : Kept.Runs) {
        const long long y = static_cast<long long>(Kept.Y) + run.Row;
        if (y < 0 || y >= Device.Height) continue;
        const long long x = static_cast<long long>(Kept.X) + run.Column;
        const auto [x1, x2] = Clip(x, run.Length, Device.Width);
        if (x1 >= x2) continue;
        CopyRow(Device.Bits + y * Device.Width + x1, Kept.Pixels.data() + run.First + (x1 - x),
                x2 - x1);
    }
}

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height)
    : Dc(CreateCompatibleDC(nullptr)), Width(Width), Height(Height) {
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
    // The scratch image's context may hold one of the fonts below.
    Scratch.reset();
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
    Drawn(*FDevice);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FDevice) return;
    TDevice& device = *FDevice;
    // A text keeps its place and look from frame to frame; at its place a counter's new value
    // takes the old one's entry.
    const auto slot =
        std::find_if(device.Stamps.begin(), device.Stamps.end(), [&](const auto& stamp) {
            return stamp.X == X && stamp.Y == Y && SameFace(stamp.Font, Font) &&
                   stamp.Font.Color == Font.Color && stamp.Brush.Style == Brush.Style &&
                   (Brush.Style == bsClear || stamp.Brush.Color == Brush.Color);
        });
    if (slot != device.Stamps.end() && slot->Text == Text) {
        Settle(device);
        Stamp(device, *slot);
        return;
    }

    const HFONT face = device.FontOf(Font);
    Prepare(device.Dc, face, Font, Brush);
    const std::wstring text = Utf16(Text);
    TextOutW(device.Dc, X, Y, text.c_str(), static_cast<int>(text.size()));
    Drawn(device);
    if (!device.Bits) return;
    TDevice::TStamp stamp{Font, Brush, X, Y, Text, {}, {}};
    if (!Capture(device, face, Font, Brush, text, stamp)) return;
    if (slot != device.Stamps.end()) {
        *slot = std::move(stamp);
        return;
    }
    if (device.Stamps.size() == MaxStamps) device.Stamps.erase(device.Stamps.begin());
    device.Stamps.push_back(std::move(stamp));
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    if (!FDevice) return;
    PatBlt(FDevice->Dc, X, Y, Width, Height, WHITENESS);
    Drawn(*FDevice);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) noexcept {
    if (!FDevice) return;
    ::SetPixel(FDevice->Dc, X, Y, ColorRefOf(Color));
    Drawn(*FDevice);
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (!FDevice) return;
    TDevice& target = *FDevice;
    TDevice& source = *Graphic.Canvas().Device();
    if (!target.Bits || !source.Bits || &source == &target) {
        BitBlt(target.Dc, X, Y, Graphic.Width(), Graphic.Height(), source.Dc, 0, 0, SRCCOPY);
        Drawn(target);
        return;
    }
    const auto [x1, x2] = Clip(X, source.Width, target.Width);
    const auto [y1, y2] = Clip(Y, source.Height, target.Height);
    if (x1 >= x2 || y1 >= y2) return;
    Settle(source);
    Settle(target);
    const std::uint32_t* from = source.Bits + static_cast<size_t>(y1 - Y) * source.Width + (x1 - X);
    std::uint32_t* to = target.Bits + static_cast<size_t>(y1) * target.Width + x1;
    const int columns = x2 - x1;
    if (columns == source.Width && columns == target.Width) {
        std::memcpy(to, from, sizeof(std::uint32_t) * columns * (y2 - y1)); // whole rows: one block
        return;
    }
    for (int y = y1; y < y2; ++y, from += source.Width, to += target.Width)
        CopyRow(to, from, columns);
}

TBitmap::TBitmap(int Width, int Height)
    : FWidth(Width), FHeight(Height), Surface(std::make_unique<TCanvas::TDevice>(Width, Height)) {
    Surface.PatBltWhiteness(0, 0, Width, Height);
}

TColor TBitmap::Pixel(int X, int Y) const {
    TCanvas::TDevice& device = *Surface.Device();
    // Whatever the flag says: a test may draw on the context past the canvas, and GDI may still
    // hold that back in its batch.
    GdiFlush();
    device.Batched = false;
    // The fourth byte is GDI's: WHITENESS sets it too.
    return device.Bits[Y * FWidth + X] & 0xFFFFFF;
}
