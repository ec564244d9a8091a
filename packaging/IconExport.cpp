// Turns the program's 16-colour icon into the files an icon theme wants: PNGs at 32 and 48
// pixels, scaled by whole source pixels, and an SVG with one square per source pixel.
#include <QFile>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

bool WriteSvg(const QImage& Icon, const QString& Path) {
    QFile file(Path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    QTextStream svg(&file);
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Icon.width() << "\" height=\""
        << Icon.height() << "\" viewBox=\"0 0 " << Icon.width() << ' ' << Icon.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < Icon.height(); ++y) {
        for (int x = 0; x < Icon.width(); ++x) {
            const QRgb pixel = Icon.pixel(x, y);
            if (qAlpha(pixel) == 0) continue;
            svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"1\" height=\"1\" fill=\""
                << QColor(pixel).name() << "\"/>\n";
        }
    }
    svg << "</svg>\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s ICON.xpm OUT-32.png OUT-48.png OUT.svg\n", argv[0]);
        return 2;
    }
    const QImage icon = QImage(argv[1]).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const bool written =
        icon.save(argv[2]) &&
        icon.scaled(48, 48, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(argv[3]) &&
        WriteSvg(icon, argv[4]);
    if (!written) std::fprintf(stderr, "%s: cannot write the icons\n", argv[0]);
    return written ? 0 : 1;
}
