#include "WaylandConfinement.h"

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

void Announced(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
    if (std::strcmp(Interface, zwp_pointer_constraints_v1_interface.name) == 0)
        *static_cast<zwp_pointer_constraints_v1**>(Data) = static_cast<zwp_pointer_constraints_v1*>(
            wl_registry_bind(Registry, Name, &zwp_pointer_constraints_v1_interface, 1));
}

void Withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener Registry{Announced, Withdrawn};

// The compositor's constraints global, looked up once on an event queue of its own, so that the
// look-up dispatches none of Qt's events; null where the compositor offers none.
zwp_pointer_constraints_v1* Constraints() {
    static bool looked = false;
    static zwp_pointer_constraints_v1* constraints = nullptr;
    if (looked) return constraints;
    looked = true;
    wl_display* display = WaylandDisplay();
    if (!display) return nullptr;
    wl_event_queue* queue = wl_display_create_queue(display);
    auto* ours = static_cast<wl_display*>(wl_proxy_create_wrapper(display));
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(ours), queue);
    wl_registry* registry = wl_display_get_registry(ours);
    wl_proxy_wrapper_destroy(ours);
    wl_registry_add_listener(registry, &Registry, &constraints);
    wl_display_roundtrip_queue(display, queue);
    wl_registry_destroy(registry);
    // What it creates from now on belongs to Qt's queue; the queue of the look-up goes.
    if (constraints) wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(constraints), nullptr);
    wl_event_queue_destroy(queue);
    return constraints;
}

// At most one constraint at a time: a second on the same surface ends the connection.
zwp_confined_pointer_v1* Held = nullptr;

} // namespace

namespace WaylandConfinement {

bool Available() {
    return QGuiApplication::platformName().startsWith("wayland");
}

const char* WhyNotHeld() {
    return Constraints() ? nullptr : "this Wayland compositor offers no pointer confinement";
}

void Confine(QWindow* Window, const TRect* Rect) {
    if (Held) {
        zwp_confined_pointer_v1_destroy(Held);
        Held = nullptr;
    }
    if (!Window) return;
    // The surface is replaced on every hide and show: it is asked for anew each time.
    auto* surface = static_cast<wl_surface*>(
        qGuiApp->platformNativeInterface()->nativeResourceForWindow("surface", Window));
    auto* pointer = static_cast<wl_pointer*>(Native("wl_pointer"));
    if (Rect && Constraints() && surface && pointer)
        // No region: the whole surface, Qt's own title bar included where it draws one.
        Held = zwp_pointer_constraints_v1_confine_pointer(
            Constraints(), surface, pointer, nullptr,
            ZWP_POINTER_CONSTRAINTS_V1_LIFETIME_PERSISTENT);
    wl_display_flush(WaylandDisplay());
}

} // namespace WaylandConfinement
