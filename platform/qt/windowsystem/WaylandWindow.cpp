#include "WaylandWindow.h"

#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client.h>

#include "pointer-constraints-unstable-v1-client-protocol.h"

namespace {

void* Native(const char* Resource) {
    return qGuiApp->platformNativeInterface()->nativeResourceForIntegration(Resource);
}

wl_display* WaylandDisplay() {
    return static_cast<wl_display*>(Native("wl_display"));
}

// What the game asks of the compositor's globals.
struct TGlobals {
    zwp_pointer_constraints_v1* Constraints = nullptr;
    // The compositor draws title bars for clients that ask (xdg-decoration); without it, each
    // client draws its own.
    bool Decorations = false;
};

void Announced(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
    auto& globals = *static_cast<TGlobals*>(Data);
    if (std::strcmp(Interface, zwp_pointer_constraints_v1_interface.name) == 0)
        globals.Constraints = static_cast<zwp_pointer_constraints_v1*>(
            wl_registry_bind(Registry, Name, &zwp_pointer_constraints_v1_interface, 1));
    if (std::strcmp(Interface, "zxdg_decoration_manager_v1") == 0) globals.Decorations = true;
}

void Withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener Registry{Announced, Withdrawn};

// The compositor's globals, looked up once on an event queue of its own, so that the look-up
// dispatches none of Qt's events.
const TGlobals& Globals() {
    static bool looked = false;
    static TGlobals globals;
    if (looked) return globals;
    looked = true;
    wl_display* display = WaylandDisplay();
    if (!display) return globals;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    wl_proxy_wrapper_destroy(ours);
    wl_registry_add_listener(registry, &Registry, &globals);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    // What it creates from now on belongs to Qt's queue; the queue of the look-up goes.
    if (globals.Constraints)
        wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(globals.Constraints), nullptr);
    wl_event_queue_destroy(queue);
    return globals;
}

// Null where the compositor offers no constraints.
zwp_pointer_constraints_v1* Constraints() {
    return Globals().Constraints;
}

// At most one constraint at a time: a second on the same surface ends the connection.
zwp_confined_pointer_v1* Confined = nullptr;

} // namespace

namespace WaylandWindow {

bool Available() {
    return QGuiApplication::platformName().startsWith("wayland");
}

bool TitleBarIsOurs() {
    return Available() && !Globals().Decorations;
}

const char* WhyNotHeld() {
    return Constraints() ? nullptr : "this Wayland compositor offers no pointer confinement";
}

void Confine(QWindow* Window, const TRect* Rect) {
    if (Confined) {
        zwp_confined_pointer_v1_destroy(Confined);
        Confined = nullptr;
    }
    if (!Window) return;
    // The surface is replaced on every hide and show: it is asked for anew each time.
    auto* surface = static_cast<wl_surface*>(
        qGuiApp->platformNativeInterface()->nativeResourceForWindow("surface", Window));
    auto* pointer = static_cast<wl_pointer*>(Native("wl_pointer"));
    if (Rect && Constraints() && surface && pointer)
        // No region: the whole surface, Qt's own title bar included where it draws one.
        Confined = zwp_pointer_constraints_v1_confine_pointer(
            Constraints(), surface, pointer, nullptr,
            ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
    wl_display_flush(WaylandDisplay());
}

} // namespace WaylandWindow
