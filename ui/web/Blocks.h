#pragma once

#include "WindowFit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

// A piece of the frame on a canvas of device pixels, each frame pixel a solid block of them
// (BlockEdge): where the piece lies on the canvas, and its pixels there.
struct TBlocks {
    int X = 0, Y = 0, Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::vector<int> Columns; // each frame pixel's width, of the last piece blown
};

// Blows Width x Height frame pixels, which lie at frame pixel (X, Y), up to Scale device pixels
// a frame pixel (at least 1) into Into. Each frame pixel takes its own block, so the frame is
// shown in its own colours alone, and the same pixel is the same block whatever piece holds it.
inline void Blow(const std::uint32_t* Pixels, int Width, int Height, int X, int Y, double Scale,
                 TBlocks& Into) {
    Into.X = BlockEdge(X, Scale);
    Into.Y = BlockEdge(Y, Scale);
    Into.Width = BlockEdge(X + Width, Scale) - Into.X;
    Into.Height = BlockEdge(Y + Height, Scale) - Into.Y;
    Into.Pixels.resize(static_cast<size_t>(Into.Width) * Into.Height);
    Into.Columns.resize(Width);
    for (int column = 0; column < Width; ++column)
        Into.Columns[column] = BlockEdge(X + column + 1, Scale) - BlockEdge(X + column, Scale);
    std::uint32_t* out = Into.Pixels.data();
    for (int row = 0; row < Height; ++row) {
        const std::uint32_t* in = Pixels + static_cast<size_t>(row) * Width;
        const std::uint32_t* first = out;
        for (int column = 0; column < Width; ++column)
            out = std::fill_n(out, Into.Columns[column], in[column]);
        // The block's other rows repeat its first.
        const int rows = BlockEdge(Y + row + 1, Scale) - BlockEdge(Y + row, Scale);
        for (int copy = 1; copy < rows; ++copy, out += Into.Width)
            std::memcpy(out, first, sizeof(std::uint32_t) * Into.Width);
    }
}
