#pragma once

#include "Graphics.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <string>

// The smallest rectangle that holds a set of pixels; empty until the first is added. Right and
// Bottom are the last pixel's column and row, inside the rectangle.
struct TInk {
    int Left = INT_MAX, Top = INT_MAX, Right = INT_MIN, Bottom = INT_MIN;

    bool Found() const { return Left <= Right; }
    int Width() const { return Found() ? Right - Left + 1 : 0; }
    int Height() const { return Found() ? Bottom - Top + 1 : 0; }
    void Add(int X, int Y) {
        Left = std::min(Left, X), Right = std::max(Right, X);
        Top = std::min(Top, Y), Bottom = std::max(Bottom, Y);
    }
};

// Every pixel of Color in the Width x Height area with its top-left at X, Y.
inline TInk InkOf(const TBitmap& Image, TColor Color, int X, int Y, int Width, int Height) {
    TInk ink;
    for (int y = std::max(Y, 0); y < std::min(Y + Height, Image.Height()); ++y)
        for (int x = std::max(X, 0); x < std::min(X + Width, Image.Width()); ++x)
            if (Image.Pixel(x, y) == Color) ink.Add(x, y);
    return ink;
}

inline bool SamePixels(const TBitmap& A, const TBitmap& B) {
    if (A.Width() != B.Width() || A.Height() != B.Height()) return false;
    for (int y = 0; y < A.Height(); ++y)
        for (int x = 0; x < A.Width(); ++x)
            if (A.Pixel(x, y) != B.Pixel(x, y)) return false;
    return true;
}

// Writes Image as a binary PPM, which every picture viewer opens.
inline void SavePicture(const TBitmap& Image, const std::string& Path) {
    std::ofstream out(Path, std::ios::binary);
    out << "P6\n" << Image.Width() << ' ' << Image.Height() << "\n255\n";
    for (int y = 0; y < Image.Height(); ++y)
        for (int x = 0; x < Image.Width(); ++x) {
            const TColor pixel = Image.Pixel(x, y);
            const char rgb[3] = {static_cast<char>(pixel >> 16), static_cast<char>(pixel >> 8),
                                 static_cast<char>(pixel)};
            out.write(rgb, 3);
        }
}
