#pragma once

#include <algorithm>
#include <cmath>

// How the game window fits a screen, the same on every system: sizes in the window system's own
// pixels, outer rectangles with their frame included.

struct TExtent {
    int Width = 0;
    int Height = 0;
};

struct TArea {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

struct TPlace {
    int X = 0;
    int Y = 0;
};

// The whole factor a frame pixel is drawn at on a desktop of Scale device pixels a pixel (its
// dots per inch over 96, or Qt's device pixel ratio): the nearest whole number, a half up, so 1.25
// to 1 and 1.5 and 1.75 to 2, as Qt's rounding policy Round rounds; never below 1, nor above
// MaxFactor. A fraction would draw frame pixels one and two device pixels wide by turns.
constexpr int MaxFactor = 1 << 16;
inline int WholeFactor(double Scale) {
    const double whole = std::floor(Scale + 0.5);
    return whole >= MaxFactor ? MaxFactor : whole >= 1 ? static_cast<int>(whole) : 1;
}

// The browser's: the whole part of its device pixel ratio, never below 1; the page cannot ask for
// another ratio, so at 1.5 a frame pixel is one device pixel, smaller than the page's own CSS
// pixel. A ratio within a hair of a whole number counts as that number.
inline int DevicePixelFactor(double Ratio) {
    const double whole = std::floor(Ratio + 1e-9);
    return whole >= MaxFactor ? MaxFactor : whole >= 1 ? static_cast<int>(whole) : 1;
}

// The largest whole factor from Preferred down to 1 at which the window, OuterAt(f) wide and high,
// fits inside Room; 1 where none does. A smaller factor keeps every frame pixel a sharp block.
template <class TOuterAt> int FittingFactor(int Preferred, const TArea& Room, TOuterAt OuterAt) {
    for (int f = Preferred; f > 1; --f) {
        const TExtent outer = OuterAt(f);
        if (outer.Width <= Room.Width && outer.Height <= Room.Height) return f;
    }
    return 1;
}

// Device pixels a frame pixel on a touch-first screen, where the game is all the player looks
// at: the largest scale at which Client (frame pixels) fits Room (device pixels). The whole
// number below it where that reaches WholeShare of it, so that every frame pixel is an equal
// block; else the largest scale itself, each frame pixel then a block of its nearest whole count
// of device pixels (BlockEdge). Never below 1, where a frame pixel would lose pixels, nor above
// MaxFactor.
constexpr double WholeShare = 0.9;
inline double FillingScale(TExtent Room, TExtent Client) {
    if (Client.Width <= 0 || Client.Height <= 0) return 1;
    const double largest = std::min(static_cast<double>(Room.Width) / Client.Width,
                                    static_cast<double>(Room.Height) / Client.Height);
    if (!(largest > 1)) return 1;
    if (largest >= MaxFactor) return MaxFactor;
    const double whole = std::floor(largest + 1e-9);
    return whole >= WholeShare * largest ? whole : largest;
}

// The device pixel at which frame pixel I (or, past the last, the frame's end) begins at Scale
// device pixels a frame pixel: the nearest to I * Scale, so that a frame pixel spans the whole
// count nearest its share, Scale's whole part or one more, and the frame Count * Scale rounded.
inline int BlockEdge(int I, double Scale) {
    return static_cast<int>(std::floor(I * Scale + 0.5 + 1e-9));
}

// Where a window of Outer's size goes when it is Wanted at a place: there, moved into Room as far
// as needed; where it is larger than Room, with its top-left corner in Room's, so that its title
// bar can always be reached and dragged.
inline TPlace KeptInside(TPlace Wanted, TExtent Outer, const TArea& Room) {
    const auto inside = [](int At, int Size, int Start, int Length) {
        if (At + Size > Start + Length) At = Start + Length - Size;
        return At < Start ? Start : At;
    };
    return {inside(Wanted.X, Outer.Width, Room.Left, Room.Width),
            inside(Wanted.Y, Outer.Height, Room.Top, Room.Height)};
}

// The middle of Room, or the nearest place that keeps the window inside it as KeptInside says.
inline TPlace CentredIn(TExtent Outer, const TArea& Room) {
    return KeptInside(
        {Room.Left + (Room.Width - Outer.Width) / 2, Room.Top + (Room.Height - Outer.Height) / 2},
        Outer, Room);
}
