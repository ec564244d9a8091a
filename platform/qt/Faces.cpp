#include "Faces.h"

#include <QFontDatabase>
#include <mutex>

// Each choice was measured on the texts the game draws in it, without antialiasing at 96 dots
// per inch. Tahoma's own free copy draws its bold with one-pixel stems at 16 pixels, so the
// condensed bold of DejaVu, which keeps Tahoma's widths, stands in for it.
const TFace Faces[4] = {
    {"Tahoma", "DejaVu Sans Condensed", "fonts-dejavu-extra", nullptr},
    {"Georgia", "Liberation Serif", "fonts-liberation2", nullptr},
    {"Arial", "Liberation Sans", "fonts-liberation2", nullptr},
    {"MS Sans Serif", "MS Sans Serif", "fonts-wine", "/usr/share/wine/fonts/ms_sans_serif.ttf"},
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

QFont FontFor(const QFont& Named) {
    QFont font(Named);
    font.setFamily(FaceFor(Named.family().toStdString()));
    // Points at 96 dots per inch, as the layout was made: the same pixels on every screen.
    if (Named.pointSize() > 0) font.setPixelSize((Named.pointSize() * 96 + 36) / 72);
    return font;
}
