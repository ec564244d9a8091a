#pragma once

#include <cstddef>
#include <string>

// A face the game names and the face drawn in its place: the same choice as the Linux build's,
// from the same Debian font packages, its file built into the program (the page fetches nothing).
struct TFace {
    const char* Named;
    const char* Used;
    const char* Package;
    bool Bold;
    const unsigned char* Data;
    std::size_t Size;
};

// Every face the frames name, with the style each is drawn in.
extern const TFace Faces[3];

// The face built in for a named one and a style; null for a face the table does not know.
const TFace* FaceFor(const std::string& Named, bool Bold);

// The face the page's own controls are drawn in (the window's face), for the page to load.
const TFace& WindowFace();
