/*
 * Names the 16 standard colours and gathers them in one table, in the same order as their
 * definitions. Red sits in the top byte of the 24 bits, green in the middle and blue at the
 * bottom: 0x008080, clTeal, is no red with green and blue at 0x80.
 */
#pragma once

#include <cstdint>

// A colour as 0xRRGGBB.
using TColor = std::uint32_t;

// The 16 standard colours; every pixel of a game frame is one of them.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x800000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x808000;
constexpr TColor clNavy = 0x000080;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x008080;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0xFF0000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0xFFFF00;
constexpr TColor clBlue = 0x0000FF;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor StandardColors[16] = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                       clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                       clBlue,  clFuchsia, clAqua,   clWhite};
