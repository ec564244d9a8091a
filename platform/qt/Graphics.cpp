#include "Device.h"
#include "Faces.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// 96 dots per inch, whatever the screen says: 12 points are 16 pixels.
void At96DotsPerInch(QImage& Image) {
    Image.setDotsPerMeterX(3780);
    Image.setDotsPerMeterY(3780);
}

// Room around a text's cell for glyphs that overhang it.
constexpr int Margin = 4;

} // namespace

TCanvas::TDevice::TDevice(int Width, int Height)
    : Raster(Width, Height), Image(reinterpret_cast<uchar*>(Raster.Settled()), Raster.Width(),
                                   Raster.Height(), Raster.Width() * 4, QImage::Format_RGB32) {
    At96DotsPerInch(Image);
}

const QImage& ImageOf(const TBitmap& Bitmap) {
    const TCanvas::TDevice& device = *Bitmap.Canvas().Device();
    device.Raster.Settled();
    return device.Image;
}

TStamp FirstDrawing(const TFont& Font, const TBrush& Brush, const std::string& Text) {
    QFont font(FaceFor(Font.Name), Font.Size, Font.Style == fsBold ? QFont::Bold : QFont::Normal);
    // Glyphs are drawn in one colour, so a frame holds only the standard colours.
    font.setStyleStrategy(QFont::NoAntialias);
    const QString text = QString::fromStdString(Text);
    QImage picture(1, 1, QImage::Format_ARGB32);
    At96DotsPerInch(picture);
    const QFontMetrics metrics(font, &picture);
    const QRect cell(Margin, Margin, metrics.horizontalAdvance(text), metrics.height());
    picture = picture.copy(0, 0, cell.width() + 2 * Margin, cell.height() + 2 * Margin);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        if (Brush.Style == bsSolid) painter.fillRect(cell, QColor::fromRgb(PixelOf(Brush.Color)));
        painter.setPen(QColor::fromRgb(PixelOf(Font.Color)));
        painter.drawText(cell.x(), cell.y() + metrics.ascent(), text);
    }
    // Untouched pixels stay transparent, 0; drawn ones are opaque.
    TStamp stamp;
    stamp.Keep(reinterpret_cast<const std::uint32_t*>(picture.constBits()), picture.width(),
               picture.width(), picture.height(), 0, Margin, Margin);
    return stamp;
}
