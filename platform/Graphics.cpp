#include "Graphics.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// 96 dots per inch, whatever the screen says: 12 points are 16 pixels.
constexpr int DotsPerMeterAt96Dpi = 3780;

QRgb Opaque(TColor Color) { return 0xFF000000u | Color; }

bool SameFont(const TFont& A, const TFont& B) {
    return A.Name == B.Name && A.Size == B.Size && A.Style == B.Style;
}

} // namespace

TCanvas::TCanvas(QImage* Surface) : Surface(Surface) {}

void TCanvas::Fill(int X1, int Y1, int X2, int Y2, TColor Color) {
    if (!Surface) return;
    X1 = std::max(X1, 0);
    Y1 = std::max(Y1, 0);
    X2 = std::min(X2, Surface->width());
    Y2 = std::min(Y2, Surface->height());
    if (X1 >= X2 || Y1 >= Y2) return;
    const QRgb pixel = Opaque(Color);
    for (int y = Y1; y < Y2; ++y) {
        auto* line = reinterpret_cast<QRgb*>(Surface->scanLine(y));
        std::fill(line + X1, line + X2, pixel);
    }
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1) return;
    if (Brush.Style == bsSolid) Fill(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, Brush.Color);
    Fill(X1, Y1, X2, Y1 + 1, Pen.Color);
    Fill(X1, Y2 - 1, X2, Y2, Pen.Color);
    Fill(X1, Y1, X1 + 1, Y2, Pen.Color);
    Fill(X2 - 1, Y1, X2, Y2, Pen.Color);
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    Fill(X, Y, X + Width, Y + Height, clWhite);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) { Fill(X, Y, X + 1, Y + 1, Color); }

TColor TCanvas::Pixel(int X, int Y) const {
    if (!Surface || !Surface->valid(X, Y)) return clBlack;
    return Surface->pixel(X, Y) & 0xFFFFFFu;
}

const QFont& TCanvas::CurrentFont() {
    if (!FontCached || !SameFont(Font, FontOfCache)) {
        CachedFont = QFont(QString::fromStdString(Font.Name), Font.Size,
                           Font.Style == fsBold ? QFont::Bold : QFont::Normal);
        // Glyphs are drawn in one colour, so a frame holds only the standard colours.
        CachedFont.setStyleStrategy(QFont::NoAntialias);
        CachedFont.setHintingPreference(QFont::PreferFullHinting);
        FontOfCache = Font;
        FontCached = true;
    }
    return CachedFont;
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!Surface) return;
    const QString text = QString::fromStdString(Text);
    const QFont& font = CurrentFont();
    const QFontMetrics metrics(font, Surface);
    QPainter painter(Surface);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    if (Brush.Style == bsSolid)
        painter.fillRect(X, Y, metrics.horizontalAdvance(text), metrics.height(),
                         QColor::fromRgb(Opaque(Brush.Color)));
    painter.setPen(QColor::fromRgb(Opaque(Font.Color)));
    painter.drawText(X, Y + metrics.ascent(), text);
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (!Surface) return;
    const QImage& source = Graphic.Image();
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + source.width(), Surface->width());
    const int y2 = std::min(Y + source.height(), Surface->height());
    if (x1 >= x2 || y1 >= y2) return;
    const size_t bytes = static_cast<size_t>(x2 - x1) * sizeof(QRgb);
    for (int y = y1; y < y2; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(y - Y)) + (x1 - X);
        std::memcpy(reinterpret_cast<QRgb*>(Surface->scanLine(y)) + x1, from, bytes);
    }
}

TBitmap::TBitmap(int Width, int Height) : Pixels(Width, Height, QImage::Format_RGB32) {
    Pixels.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    Pixels.setDotsPerMeterY(DotsPerMeterAt96Dpi);
    Pixels.fill(Opaque(clWhite));
}
