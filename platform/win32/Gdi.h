#pragma once

// <windows.h> as the Windows folders include it: without the min and max macros, which break the
// standard library's, and without the TextOut macro, which would rename TCanvas::TextOut.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#undef TextOut
