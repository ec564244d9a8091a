// Writes one size of the icon theme's PNGs: a picture drawn for that size, enlarged by a whole
// factor, so that every source pixel stays a sharp square block of one colour.
#include <QImage>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int factor = argc == 4 ? std::atoi(argv[2]) : 0;
    if (factor < 1) {
        std::fprintf(stderr, "usage: %s ICON.xpm WHOLE-FACTOR OUT.png\n", argv[0]);
        return 2;
    }
    const QImage icon = QImage(argv[1]).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    const QImage sized =
        icon.scaled(icon.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!sized.save(argv[3])) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[3]);
        return 1;
    }
    return 0;
}
