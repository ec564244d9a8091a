#include "Faces.h"

#include "FaceData.h"

// The Linux build's choices (docs/faces.md), for the same reasons: the condensed bold of DejaVu
// keeps Tahoma's widths, Liberation keeps Georgia's and Arial's. The window's face, MS Sans Serif,
// is bitmaps alone, which stb_truetype cannot draw: Liberation Sans stands in for it, as it does
// on Linux where the window is scaled.
const TFace Faces[3] = {
    {"Tahoma", "DejaVu Sans Condensed", "fonts-dejavu-extra", true, DejaVuSansCondensedBold,
     sizeof DejaVuSansCondensedBold},
    {"Georgia", "Liberation Serif", "fonts-liberation2", false, LiberationSerif,
     sizeof LiberationSerif},
    {"Arial", "Liberation Sans", "fonts-liberation2", false, LiberationSans, sizeof LiberationSans},
};

const TFace* FaceFor(const std::string& Named, bool Bold) {
    // Each named face is built in in the one style the game draws it in; another style of it is
    // drawn in that one, the nearest there is.
    const TFace* sameName = nullptr;
    for (const TFace& face : Faces)
        if (Named == face.Named) {
            if (face.Bold == Bold) return &face;
            sameName = &face;
        }
    return sameName;
}

const TFace& WindowFace() {
    return Faces[2];
}
