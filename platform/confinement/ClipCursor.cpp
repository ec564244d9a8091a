#include "ClipCursor.h"

#include <QGuiApplication>
#include <array>

// Xlib's macros clash with Qt's names, so it comes after every Qt header.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

struct TBarriers {
    Display* Owner = nullptr;
    std::array<PointerBarrier, 4> Lines{};
    bool Up = false;
};

TBarriers& Current() {
    static TBarriers barriers;
    return barriers;
}

Display* X11Display() {
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

bool HasBarriers(Display* Dpy) {
    int event = 0, error = 0, major = 0, minor = 0;
    return XFixesQueryExtension(Dpy, &event, &error) && XFixesQueryVersion(Dpy, &major, &minor) &&
           major >= 5;
}

void Lift() {
    TBarriers& barriers = Current();
    if (!barriers.Up) return;
    for (PointerBarrier line : barriers.Lines) XFixesDestroyPointerBarrier(barriers.Owner, line);
    XFlush(barriers.Owner);
    barriers.Up = false;
}

} // namespace

void ClipCursor(const TRect* Rect) {
    Display* dpy = X11Display();
    if (!dpy) return;
    Lift();
    if (!Rect || !HasBarriers(dpy)) return;

    // Each barrier spans the whole screen along its edge, so the pointer cannot slip out at a
    // corner; it lets motion through only towards the inside of the rectangle.
    const Window root = DefaultRootWindow(dpy);
    const int w = DisplayWidth(dpy, DefaultScreen(dpy));
    const int h = DisplayHeight(dpy, DefaultScreen(dpy));
    // A barrier crossed towards the outside holds the pointer on the inner side of its line.
    const int r = Rect->Right, b = Rect->Bottom;
    TBarriers& barriers = Current();
    barriers.Owner = dpy;
    barriers.Lines = {
        XFixesCreatePointerBarrier(dpy, root, Rect->Left, 0, Rect->Left, h, BarrierPositiveX, 0,
                                   nullptr),
        XFixesCreatePointerBarrier(dpy, root, r, 0, r, h, BarrierNegativeX, 0, nullptr),
        XFixesCreatePointerBarrier(dpy, root, 0, Rect->Top, w, Rect->Top, BarrierPositiveY, 0,
                                   nullptr),
        XFixesCreatePointerBarrier(dpy, root, 0, b, w, b, BarrierNegativeY, 0, nullptr),
    };
    barriers.Up = true;
    XFlush(dpy);
}
