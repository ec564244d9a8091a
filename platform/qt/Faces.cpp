#include "Faces.h"

#include <QFontDatabase>
#include <mutex>

// Each choice was measured on the texts the game draws in it, without antialiasing at 96 dots
// per inch. Tahoma's own free copy draws its bold with one-pixel stems at 16 pixels, so the
// condensed bold of DejaVu, which keeps Tahoma's widths, stands in for it. Wine's MS Sans Serif
// holds bitmaps alone, which Qt draws at their own size however the window is scaled (spaced for
// the scale, but small); Liberation Sans keeps its widths to a pixel or two.
const TFace Faces[4] = {
    {"Tahoma", "DejaVu Sans Condensed", "fonts-dejavu-extra", nullptr, nullptr},
    {"Georgia", "Liberation Serif", "fonts-liberation2", nullptr, nullptr},
    {"Arial", "Liberation Sans", "fonts-liberation2", nullptr, nullptr},
    {"MS Sans Serif", "MS Sans Serif", "fonts-wine", "/usr/share/wine/fonts/ms_sans_serif.ttf",
     "Liberation Sans"},
};

namespace {

void AddUnindexedFaces() {
    for (const TFace& face : Faces)
        if (face.File) QFontDatabase::addApplicationFont(QString::fromUtf8(face.File));
}

} // namespace

QString FaceFor(const std::string& Named) {
    static std::once_flag added;
    std::call_once(added, AddUnindexedFaces);
    for (const TFace& face : Faces)
        if (Named == face.Named) return QString::fromUtf8(face.Used);
    return QString::fromStdString(Named);
}

QFont FontFor(const QFont& Named, qreal Scale) {
    QFont font(Named);
    font.setFamily(FaceFor(Named.family().toStdString()));
    for (const TFace& face : Faces)
        if (Scale > 1 && face.Scaled && Named.family() == QLatin1String(face.Named))
            font.setFamily(QString::fromUtf8(face.Scaled));
    // Points at 96 dots per inch, as the layout was made: the same pixels on every screen.
    if (Named.pointSize() > 0) font.setPixelSize((Named.pointSize() * 96 + 36) / 72);
    return font;
}
