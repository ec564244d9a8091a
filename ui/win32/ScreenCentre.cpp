/*
 * Measures a monitor's work area and moves a window, its size unchanged, to where CentredIn puts
 * it there.
 */
#include "ScreenCentre.h"

TArea WorkAreaOf(HMONITOR Monitor) {
    MONITORINFO screen{};
    // GetMonitorInfoW fails unless the size is set beforehand.
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(Monitor, &screen);
    const RECT& work = screen.rcWork;
    // Edges become extents: left 40 and right 1920 give X 40, width 1880.
    return {work.left, work.top, work.right - work.left, work.bottom - work.top};
}

void CentreOnScreen(HWND Window) {
    RECT outer;
    GetWindowRect(Window, &outer);
    const TPlace at = CentredIn({outer.right - outer.left, outer.bottom - outer.top},
                                WorkAreaOf(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY)));
    // SWP_NOSIZE makes the two zeros ignored.
    SetWindowPos(Window, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
