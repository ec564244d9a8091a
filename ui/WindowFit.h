#pragma once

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

// The largest whole factor from Preferred down to 1 at which the window, OuterAt(f) wide and high,
// fits inside Room; 1 where none does. A smaller factor keeps every frame pixel a sharp block.
template <class TOuterAt> int FittingFactor(int Preferred, const TArea& Room, TOuterAt OuterAt) {
    for (int f = Preferred; f > 1; --f) {
        const TExtent outer = OuterAt(f);
        if (outer.Width <= Room.Width && outer.Height <= Room.Height) return f;
    }
    return 1;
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
