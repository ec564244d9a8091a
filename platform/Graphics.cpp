/*
 * Draws rectangles, text and bitmaps by writing 32-bit pixels straight into a QImage. Solid areas
 * end in Fill, which clips them; text is rendered by QPainter only when InkOf holds no matching
 * picture, and Stamp then copies its inked pixels. Without a surface, the public drawing calls
 * return at once.
 */
#include "Graphics.h"

#include "Faces.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// 96 dots per inch, whatever the screen says: 12 points are 16 pixels.
constexpr int DotsPerMeterAt96Dpi = 3780;

// Sets the alpha byte and leaves the colour as it is: 0xFF0000 becomes 0xFFFF0000.
QRgb Opaque(TColor Color) {
    return 0xFF000000u | Color;
}

// Room around a text's cell for glyphs that overhang it.
constexpr int InkMargin = 4;
constexpr size_t MaxInks = 16;

// Colour is left out here, so InkOf compares it separately.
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
    // An empty, reversed or wholly outside rectangle ends here; the code below relies on at least
    // one row and one pixel.
    if (X1 >= X2 || Y1 >= Y2) return;
    const qsizetype stride = Surface->bytesPerLine();
    // One row is filled pixel by pixel; the others are copies of it, which run at memory speed.
    uchar* first = Surface->bits() + Y1 * stride + X1 * sizeof(QRgb);
    std::fill_n(reinterpret_cast<QRgb*>(first), X2 - X1, Opaque(Color));
    const size_t bytes = static_cast<size_t>(X2 - X1) * sizeof(QRgb);
    for (uchar* line = first + stride; line < first + (Y2 - Y1) * stride; line += stride)
        std::memcpy(line, first, bytes);
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2) {
    if (X2 <= X1 || Y2 <= Y1) return;
    // The interior leaves out the one-pixel frame: for 0, 0, 4, 3 it is columns 1 and 2 of row 1.
    // At a width or height of 1 or 2 it is empty and Fill drops it.
    if (Brush.Style == bsSolid) Fill(X1 + 1, Y1 + 1, X2 - 1, Y2 - 1, Brush.Color);
    Fill(X1, Y1, X2, Y1 + 1, Pen.Color);
    Fill(X1, Y2 - 1, X2, Y2, Pen.Color);
    Fill(X1, Y1, X1 + 1, Y2, Pen.Color);
    Fill(X2 - 1, Y1, X2, Y2, Pen.Color);
}

void TCanvas::PatBltWhiteness(int X, int Y, int Width, int Height) {
    Fill(X, Y, X + Width, Y + Height, clWhite);
}

void TCanvas::SetPixel(int X, int Y, TColor Color) {
    if (!Surface || !Surface->valid(X, Y)) return;
    reinterpret_cast<QRgb*>(Surface->scanLine(Y))[X] = Opaque(Color);
}

// Use the returned picture before the next call, which may evict it. A clear brush's colour is
// ignored in the match, since it paints nothing.
const QImage& TCanvas::InkOf(const std::string& Text) {
    for (const TInk& ink : Inks)
        if (ink.Text == Text && SameFont(ink.Font, Font) && ink.Font.Color == Font.Color &&
            ink.Brush.Style == Brush.Style &&
            (Brush.Style == bsClear || ink.Brush.Color == Brush.Color))
            return ink.Picture;

    QFont font(FaceFor(Font.Name), Font.Size, Font.Style == fsBold ? QFont::Bold : QFont::Normal);
    // Glyphs are drawn in one colour, so a frame holds only the standard colours.
    font.setStyleStrategy(QFont::NoAntialias);
    const QString text = QString::fromStdString(Text);
    // This one-pixel image only gives the metrics its resolution, before the text's size is known.
    QImage picture(1, 1, QImage::Format_ARGB32);
    picture.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    picture.setDotsPerMeterY(DotsPerMeterAt96Dpi);
    const QFontMetrics metrics(font, &picture);
    const QRect cell(InkMargin, InkMargin, metrics.horizontalAdvance(text), metrics.height());
    // Copying an area larger than the image enlarges it and keeps the resolution: a 30 x 13 cell
    // gives a 38 x 21 picture.
    picture = picture.copy(0, 0, cell.width() + 2 * InkMargin, cell.height() + 2 * InkMargin);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        if (Brush.Style == bsSolid) painter.fillRect(cell, QColor::fromRgb(Opaque(Brush.Color)));
        painter.setPen(QColor::fromRgb(Opaque(Font.Color)));
        // drawText takes the baseline, so the ascent is added to the cell's top.
        painter.drawText(cell.x(), cell.y() + metrics.ascent(), text);
    }
    // The entry added first goes, however recently it was used; a match doesn't reorder the list.
    if (Inks.size() == MaxInks) Inks.erase(Inks.begin());
    Inks.push_back({Font, Brush, Text, std::move(picture)});
    return Inks.back().Picture;
}

void TCanvas::Stamp(int X, int Y, const QImage& Picture) {
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + Picture.width(), Surface->width());
    const int y2 = std::min(Y + Picture.height(), Surface->height());
    for (int y = y1; y < y2; ++y) {
        // Shifted by X so that one x indexes both rows: with X = -3, from[0] is the picture's
        // column 3.
        const auto* from = reinterpret_cast<const QRgb*>(Picture.constScanLine(y - Y)) - X;
        auto* to = reinterpret_cast<QRgb*>(Surface->scanLine(y));
        for (int x = x1; x < x2; ++x)
            if (qAlpha(from[x])) to[x] = from[x];
    }
}

void TCanvas::TextOut(int X, int Y, const std::string& Text) {
    if (!Surface) return;
    // Taking off the margin puts the cell, not the picture's corner, at X, Y.
    Stamp(X - InkMargin, Y - InkMargin, InkOf(Text));
}

void TCanvas::Draw(int X, int Y, const TBitmap& Graphic) {
    if (!Surface) return;
    const QImage& source = Graphic.Image();
    const int x1 = std::max(X, 0), y1 = std::max(Y, 0);
    const int x2 = std::min(X + source.width(), Surface->width());
    const int y2 = std::min(Y + source.height(), Surface->height());
    if (x1 >= x2 || y1 >= y2) return;
    const qsizetype fromStride = source.bytesPerLine(), toStride = Surface->bytesPerLine();
    const uchar* from = source.constBits() + (y1 - Y) * fromStride + (x1 - X) * sizeof(QRgb);
    uchar* to = Surface->bits() + y1 * toStride + x1 * sizeof(QRgb);
    const size_t bytes = static_cast<size_t>(x2 - x1) * sizeof(QRgb);
    // One block works only if the visible width fills both strides; 90 visible columns of a
    // 100-pixel row are 360 bytes against 400, so they go row by row.
    if (bytes == static_cast<size_t>(fromStride) && fromStride == toStride) {
        std::memcpy(to, from, bytes * static_cast<size_t>(y2 - y1)); // whole rows: one block
        return;
    }
    for (int y = y1; y < y2; ++y, from += fromStride, to += toStride) std::memcpy(to, from, bytes);
}

// A new QImage has uninitialised pixels, so the canvas whitens them before anything reads them.
TBitmap::TBitmap(int Width, int Height) : Pixels(Width, Height, QImage::Format_RGB32) {
    Pixels.setDotsPerMeterX(DotsPerMeterAt96Dpi);
    Pixels.setDotsPerMeterY(DotsPerMeterAt96Dpi);
    Surface.PatBltWhiteness(0, 0, Width, Height);
}
