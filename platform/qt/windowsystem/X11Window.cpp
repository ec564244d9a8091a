#include "X11Window.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

// Xlib's macros clash with Qt's names, so it comes after every Qt header.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

namespace {

Display* X11Display() {
    if (!qGuiApp) return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

Atom FrameExtents(Display* Dpy) {
    return XInternAtom(Dpy, "_NET_FRAME_EXTENTS", False);
}

struct TBarriers {
    Display* Owner = nullptr;
    std::array<PointerBarrier, 4> Lines{};
    bool Up = false;
};

TBarriers& Current() {
    static TBarriers barriers;
    return barriers;
}

// Whether the server is XWayland: by the extension it has had since version 23, and before that
// by the names it gives its outputs ("XWAYLAND0", ...), which no other server uses.
bool IsXWayland(Display* Dpy) {
    int opcode = 0, event = 0, error = 0;
    if (XQueryExtension(Dpy, "XWAYLAND", &opcode, &event, &error)) return true;
    if (!XRRQueryExtension(Dpy, &event, &error)) return false;
    XRRScreenResources* screen = XRRGetScreenResourcesCurrent(Dpy, DefaultRootWindow(Dpy));
    if (!screen) return false;
    bool named = false;
    for (int i = 0; i < screen->noutput && !named; ++i) {
        XRROutputInfo* output = XRRGetOutputInfo(Dpy, screen, screen->outputs[i]);
        if (!output) continue;
        named = std::string_view(output->name, static_cast<std::size_t>(output->nameLen))
                    .rfind("XWAYLAND", 0) == 0;
        XRRFreeOutputInfo(output);
    }
    XRRFreeScreenResources(screen);
    return named;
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

// The frame's widths left, right, top and bottom, as the window manager tells them; all zero
// where no window manager frames the window (yet).
std::array<long, 4> FrameWidths(Display* Dpy, Window Id) {
    std::array<long, 4> widths{};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Dpy, Id, FrameExtents(Dpy), 0, 4, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 4)
        std::copy_n(reinterpret_cast<const long*>(data), 4, widths.begin());
    if (data) XFree(data);
    return widths;
}

// Brings a pointer outside the rectangle to the nearest point inside it.
void BringPointerInside(Display* Dpy, const TRect& Rect) {
    Window root = 0, child = 0;
    int x = 0, y = 0, windowX = 0, windowY = 0;
    unsigned int mask = 0;
    if (!XQueryPointer(Dpy, DefaultRootWindow(Dpy), &root, &child, &x, &y, &windowX, &windowY,
                       &mask))
        return;
    const int insideX = std::clamp(x, Rect.Left, Rect.Right - 1);
    const int insideY = std::clamp(y, Rect.Top, Rect.Bottom - 1);
    if (insideX != x || insideY != y)
        XWarpPointer(Dpy, None, DefaultRootWindow(Dpy), 0, 0, 0, 0, insideX, insideY);
}

// Tells the watchers of a window when its frame extents or its place change.
class TPlacementWatch final : public QAbstractNativeEventFilter {
public:
    TPlacementWatch(Display* Dpy) : Extents(static_cast<xcb_atom_t>(FrameExtents(Dpy))) {}

    void Add(WId Id, std::function<void()> Changed) {
        Watchers.push_back({Id, std::move(Changed)});
    }
    void Remove(WId Id) {
        Watchers.erase(std::remove_if(Watchers.begin(), Watchers.end(),
                                      [Id](const auto& watcher) { return watcher.first == Id; }),
                       Watchers.end());
    }

    bool nativeEventFilter(const QByteArray& Type, void* Message, qintptr*) override {
        if (Type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(Message);
        xcb_window_t window = XCB_NONE;
        if ((event->response_type & 0x7F) == XCB_CONFIGURE_NOTIFY) {
            window = static_cast<const xcb_configure_notify_event_t*>(Message)->window;
        } else if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY) {
            const auto* change = static_cast<const xcb_property_notify_event_t*>(Message);
            if (change->atom == Extents) window = change->window;
        }
        for (const auto& [id, changed] : Watchers)
            if (id == window) changed();
        return false;
    }

private:
    xcb_atom_t Extents;
    std::vector<std::pair<WId, std::function<void()>>> Watchers;
};

} // namespace

namespace X11Window {

bool Available() {
    return X11Display() != nullptr;
}

const char* WhyNotHeld() {
    // The server is the one of the whole run: it is asked once, not at every activation.
    static const char* const why = []() -> const char* {
        Display* dpy = X11Display();
        if (!HasBarriers(dpy)) return "this X server has no pointer barriers";
        // XWayland takes the compositor's pointer as absolute positions, which barriers never
        // stop.
        if (IsXWayland(dpy))
            return "under XWayland pointer barriers do not hold (start the game as a Wayland "
                   "client)";
        return nullptr;
    }();
    return why;
}

TRect OuterRect(QWindow& Window) {
    Display* dpy = X11Display();
    const auto id = static_cast<::Window>(Window.winId());
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(dpy, id, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
    XWindowAttributes attributes{};
    XGetWindowAttributes(dpy, id, &attributes);
    const auto [left, right, top, bottom] = FrameWidths(dpy, id);
    return {x - static_cast<int>(left), y - static_cast<int>(top),
            x + attributes.width + static_cast<int>(right),
            y + attributes.height + static_cast<int>(bottom)};
}

QMargins FrameMargins(QWindow& Window) {
    const auto [left, right, top, bottom] =
        FrameWidths(X11Display(), static_cast<::Window>(Window.winId()));
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
            static_cast<int>(bottom)};
}

void Confine(const TRect* Rect) {
    Display* dpy = X11Display();
    Lift();
    if (!Rect || !HasBarriers(dpy)) return;
    BringPointerInside(dpy, *Rect);

    // Each barrier spans the whole screen along its edge, so the pointer cannot slip out at a
    // corner; it lets motion through only towards the inside of the rectangle, and holds the
    // pointer on the inner side of its line.
    const ::Window root = DefaultRootWindow(dpy);
    const int w = DisplayWidth(dpy, DefaultScreen(dpy));
    const int h = DisplayHeight(dpy, DefaultScreen(dpy));
    const int l = Rect->Left, t = Rect->Top, r = Rect->Right, b = Rect->Bottom;
    TBarriers& barriers = Current();
    barriers.Owner = dpy;
    barriers.Lines = {
        XFixesCreatePointerBarrier(dpy, root, l, 0, l, h, BarrierPositiveX, 0, nullptr),
        XFixesCreatePointerBarrier(dpy, root, r, 0, r, h, BarrierNegativeX, 0, nullptr),
        XFixesCreatePointerBarrier(dpy, root, 0, t, w, t, BarrierPositiveY, 0, nullptr),
        XFixesCreatePointerBarrier(dpy, root, 0, b, w, b, BarrierNegativeY, 0, nullptr),
    };
    barriers.Up = true;
    XFlush(dpy);
}

void WatchPlacement(QWindow& Window, std::function<void()> Changed) {
    static std::unique_ptr<TPlacementWatch> watch;
    if (!watch) {
        watch = std::make_unique<TPlacementWatch>(X11Display());
        qGuiApp->installNativeEventFilter(watch.get());
    }
    const WId id = Window.winId();
    watch->Add(id, std::move(Changed));
    QObject::connect(&Window, &QObject::destroyed, [id] { watch->Remove(id); });
}

} // namespace X11Window
