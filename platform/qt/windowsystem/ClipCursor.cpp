#include "Placement.h"
#include "WaylandConfinement.h"
#include "X11Confinement.h"

#include <QGuiApplication>
#include <QMargins>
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

TRect OuterRect(QWindow& Window) {
    if (X11Confinement::Available()) return X11Confinement::OuterRect(Window);
    return {0, 0, Window.width(), Window.height()};
}

QMargins FrameMargins(QWindow& Window) {
    if (X11Confinement::Available()) return X11Confinement::FrameMargins(Window);
    return {};
}

bool TitleBarIsOurs() {
    return WaylandConfinement::TitleBarIsOurs();
}

void ClipCursor(const TRect* Rect) {
    if (X11Confinement::Available()) {
        if (Rect) SayOnce(X11Confinement::WhyNotHeld());
        X11Confinement::Confine(Rect);
        return;
    }
    if (WaylandConfinement::Available()) {
        // A window knows no place on a Wayland screen: the pointer is held to the surface of the
        // window that is active, whose outer rectangle Rect is.
        QWindow* active = QGuiApplication::focusWindow();
        if (Rect) SayOnce(WaylandConfinement::WhyNotHeld());
        WaylandConfinement::Confine(active, Rect);
        return;
    }
    if (Rect && QGuiApplication::platformName() != "offscreen")
        SayOnce("this desktop offers no pointer confinement");
}

void WatchPlacement(QWindow& Window, std::function<void()> Changed) {
    if (X11Confinement::Available()) X11Confinement::WatchPlacement(Window, std::move(Changed));
}
