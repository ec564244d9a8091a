#include "Device.h"
#include "Faces.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// 96 dots per inch, whatever the screen says: 12 points are 16 pixels.
constexpr int DotsPerMeterAt96Dpi = 3780;

QRgb Opaque(TColor Color) {
    return 0xFF000000u | Color;
}

// Room around a text's cell for glyphs that overhang it.
constexpr int StampMargin = 4;
constexpr size_t MaxStamps = 16;

void Fill(QImage& Image, int X1, int Y1, int X2, int Y2, TColor Color) {
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, Image.width());
    Y2 = std::min(Y2, Image.height());
    if (X1 >= X2 || Y1 >= Y2) return;
    const qsizetype stride = Image.bytesPerLine();
    // One row is filled pixel by pixel; the others are copies of it, which run at memory speed.
    uchar* first = Image.bits() + Y1 * stride + X1 * sizeof(QRgb);
    std::fill_n(reinterpret_cast<QRgb*>(first), X2 - X1, Opaque(Color));
    const size_t bytes = static_cast<size_t>(X2 - X1) * sizeof(QRgb);
    for (uchar* line = first + stride; line < first + (Y2 - Y1) * stride; line += stride)
        std::memcpy(line, first, bytes);
}

const QImage& StampOf(TCanvas::TDevice& Device, const TFont& Font, const TBrush& Brush,
                      const std::string& Text) {
    for (const TCanvas::TDevice::TStamp& stamp : Device.Stamps)
        if (stamp.Text == Text && SameFace(stamp.Font, Font) && stamp.Font.Color == Font.Color &&
            stamp.Brush.Style == Brush.Style &&
            (Brush.Style == bsClear || stamp.Brush.Color == Brush.Color))
            return stamp.Picture;

    QFont font(FaceFor(Font.Name), Font.Size, Font.Style == fsBold ? QFont::Bold : QFont::Normal);
    // Glyphs are drawn in one colour, so a frame holds only the standard colours.
    font.setStyleStrategy(QFont::NoAntialias);
    const QString text = QString::fromStdString(Text);
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    picture.setDotsPerMeterY(DotsPerMeterAt96Dpi);
    const QFontMetrics metrics(font, &picture);
    const QRect cell(StampMargin, StampMargin, metrics.horizontalAdvance(text), metrics.height());
    picture = picture.copy(0, 0, cell.width() + 2 * StampMargin, cell.height() + 2 * StampMargin);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        if (Brush.Style == bsSolid) painter.fillRect(cell, QColor::fromRgb(Opaque(Brush.Color)));
        painter.setPen(QColor::fromRgb(Opaque(Font.Color)));
        painter.drawText(cell.x(), cell.y() + metrics.ascent(), text);
    }
    if (Device.Stamps.size() == MaxStamps) Device.Stamps.erase(Device.Stamps.begin());
    Device.Stamps.push_back({Font, Brush, Text, std::move(picture)});
    return Device.Stamps.back().Picture;
}

void Stamp(QImage& Image, int X, int Y, const QImage& Picture) {
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + Picture.width(), Image.width());
    const int y2 = std::min(Y + Picture.height(), Image.height());
    for (int y = y1; y < y2; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(Picture.constScanLine(y - Y)) - X;
        auto* to = reinterpret_cast<QRgb*>(Image.scanLine(y));
        for (int x = x1; x < x2; ++x)
            if (qAlpha(from[x])) to[x] = from[x];
    }
}

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height) : Image(Width, Height, QImage::Format_RGB32) {
    Image.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    Image.setDotsPerMeterY(DotsPerMeterAt96Dpi);
}

const QImage& ImageOf(const TBitmap& Bitmap) {
    return Bitmap.Canvas().Device()->Image;
}

TCanvas::TCanvas() = default;

TCanvas::TCanvas(std::unique_ptr<TDevice> Device) : FDevice(std::move(Device)) {}

TCanvas::~TCanvas() = default;

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (!FDevice || X2 <= X1 || Y2 <= Y1) return;
    QImage& image = FDevice->Image;
    if (Brush.Style == bsSolid) Fill(image, X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, Brush.Color);
    Fill(image, X1, Y1, X2, Y1 + 1, Pen.Color);
    Fill(image, X1, Y2 - 1, X2, Y2, Pen.Color);
    Fill(image, X1, Y1, X1 + 1, Y2, Pen.Color);
    Fill(image, X2 - 1, Y1, X2, Y2, Pen.Color);
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    if (FDevice) Fill(FDevice->Image, X, Y, X + Width, Y + Height, clWhite);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) noexcept {
    if (!FDevice || !FDevice->Image.valid(X, Y)) return;
    reinterpret_cast<QRgb*>(FDevice->Image.scanLine(Y))[X] = Opaque(Color);
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!FDevice) return;
    Stamp(FDevice->Image, X - StampMargin, Y - StampMargin, StampOf(*FDevice, Font, Brush, Text));
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (!FDevice) return;
    QImage& target = FDevice->Image;
    const QImage& source = ImageOf(Graphic);
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + source.width(), target.width());
    const int y2 = std::min(Y + source.height(), target.height());
    if (x1 >= x2 || y1 >= y2) return;
    const qsizetype fromStride = source.bytesPerLine(), toStride = target.bytesPerLine();
    const uchar* from = source.constBits() + (y1 - Y) * fromStride + (x1 - X) * sizeof(QRgb);
    uchar* to = target.bits() + y1 * toStride + x1 * sizeof(QRgb);
    const size_t bytes = static_cast<size_t>(x2 - x1) * sizeof(QRgb);
    if (bytes == static_cast<size_t>(fromStride) && fromStride == toStride) {
        std::memcpy(to, from, bytes * static_cast<size_t>(y2 - y1)); // whole rows: one block
        return;
    }
    for (int y = y1; y < y2; ++y, from += fromStride, to += toStride) std::memcpy(to, from, bytes);
}

TBitmap::TBitmap(int Width, int Height)
    : FWidth(Width), FHeight(Height), Surface(std::make_unique<TCanvas::TDevice>(Width, Height)) {
    Surface.PatBltWhiteness(0, 0, Width, Height);
}

TColor TBitmap::Pixel(int X, int Y) const {
    return Surface.Device()->Image.pixel(X, Y) & 0xFFFFFF;
}
