#include "ScreenCentre.h"

#include "WindowFit.h"

void CentreOnScreen(HWND Window) {
    RECT outer;
    GetWindowRect(Window, &outer);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    GetMonitorInfoW(MonitorFromWindow(Window, MONITOR_DEFAULTTOPRIMARY), &screen);
    const RECT& work = screen.rcWork;
    const TPlace at =
        CentredIn({outer.right - outer.left, outer.bottom - outer.top},
                  {work.left, work.top, work.right - work.left, work.bottom - work.top});
    SetWindowPos(Window, nullptr, at.X, at.Y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
