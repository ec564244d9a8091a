/*
 * Takes frame and place from X11Window when an X display exists, else from Qt alone.
 */
#include "Placement.h"
#include "WaylandWindow.h"
#include "X11Window.h"

#include <QMargins>
#include <QWindow>

TRect OuterRect(QWindow& Window) {
    if (X11Window::Available()) return X11Window::OuterRect(Window);
    // Qt's device-independent pixels, with the origin at zero.
    return {0, 0, Window.width(), Window.height()};
}

QMargins FrameMargins(QWindow& Window) {
    if (X11Window::Available()) return X11Window::FrameMargins(Window);
    return {};
}

bool TitleBarIsOurs() {
    // False off Wayland too, as WaylandWindow tests Available first.
    return WaylandWindow::TitleBarIsOurs();
}

void WatchPlacement(QWindow& Window, std::function<void()> Changed) {
    if (X11Window::Available()) X11Window::WatchPlacement(Window, std::move(Changed));
}
