#pragma once

#include "Graphics.h"

// The frame's texts in the faces the frame draws them in, for the tests of each system's text.
// A text is drawn once and then stamped from what it wrote: the stamp must be what drawing it
// gives.
struct TTextCase {
    TFont Font;
    const char* Text;
};

inline const TTextCase GameTexts[] = {
    {{"Tahoma", 12, clBlack, fsBold}, "Score: 90"},
    {{"Tahoma", 12, clBlack, fsBold}, "Next: "},
    {{"Tahoma", 12, clBlack, fsBold}, "Lines: 1234567890"},
    {{"Tahoma", 12, clBlack, fsBold}, "Level: 12"},
    {{"Georgia", 30, clRed, fsNormal}, "GAME OVER"},
    {{"Arial", 10, clBlack, fsNormal}, "Press enter or click mouse for new game"},
};
