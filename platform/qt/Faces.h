#pragma once

#include <QFont>
#include <string>

// A face the game names and the installed face drawn in its place: the one closest to the named
// face's widths and weight among Debian's font packages, so that every text fits where it was
// laid out for the named face.
struct TFace {
    const char* Named;
    const char* Used;
    const char* Package;
    // Where the package puts a face that fontconfig does not index, else null.
    const char* File;
    // Where Used has bitmaps alone, made for one size at scale 1: the outline face with its
    // widths that stands in for it where the window is scaled; else null.
    const char* Scaled;
};

// Every face the game names, windows and frames alike.
extern const TFace Faces[4];

// The face drawn for a named one; a name the table does not know stands for itself.
QString FaceFor(const std::string& Named);

// Font with its family replaced by the face drawn for it at Scale and its points taken at 96 dots
// per inch, weight kept.
QFont FontFor(const QFont& Named, qreal Scale = 1);
