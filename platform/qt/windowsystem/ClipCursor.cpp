#include "ClipCursor.h"
#include "WaylandWindow.h"
#include "X11Window.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstdio>

namespace {

void SayOnce(const char* Why) {
    static bool said = false;
    if (said || !Why) return;
    said = true;
    std::fprintf(stderr, "kladus: %s; the pointer is not kept inside the window\n", Why);
}

} // namespace

void ClipCursor(const TRect* Rect) {
    if (X11Window::Available()) {
        if (Rect) SayOnce(X11Window::WhyNotHeld());
        X11Window::Confine(Rect);
        return;
    }
    if (WaylandWindow::Available()) {
        // A window knows no place on a Wayland screen: the pointer is held to the surface of the
        // window that is active, whose outer rectangle Rect is.
        QWindow* active = QGuiApplication::focusWindow();
        if (Rect) SayOnce(WaylandWindow::WhyNotHeld());
        WaylandWindow::Confine(active, Rect);
        return;
    }
    if (Rect && QGuiApplication::platformName() != "offscreen")
        SayOnce("this desktop offers no pointer confinement");
}
