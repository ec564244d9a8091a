// A pointer device of the tests' own on a wlroots compositor: it reads commands from standard
// input, one a line, and sends them as a real mouse would, so that the compositor applies its
// pointer constraints to them:
//   move DX DY         relative motion
//   to X Y W H         absolute motion to X, Y of an output W x H
//   button CODE 0|1    a button (evdev code) released or pressed
// Each command is done when its line is answered with "ok".
#include <cstdio>
#include <cstring>
#include <ctime>
#include <wayland-client.h>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

struct TGlobals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

void Announced(void* Data, wl_registry* Registry, uint32_t Name, const char* Interface, uint32_t) {
    auto* globals = static_cast<TGlobals*>(Data);
    if (std::strcmp(Interface, wl_seat_interface.name) == 0 && !globals->Seat)
        globals->Seat =
            static_cast<wl_seat*>(wl_registry_bind(Registry, Name, &wl_seat_interface, 1));
    if (std::strcmp(Interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        globals->Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(Registry, Name, &zwlr_virtual_pointer_manager_v1_interface, 1));
}

void Withdrawn(void*, wl_registry*, uint32_t) {}

const wl_registry_listener Registry{Announced, Withdrawn};

uint32_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "virtual pointer: no Wayland display\n");
        return 1;
    }
    TGlobals globals;
    wl_registry_add_listener(wl_display_get_registry(display), &Registry, &globals);
    wl_display_roundtrip(display);
    if (!globals.Manager) {
        std::fprintf(stderr, "virtual pointer: the compositor offers no virtual pointers\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
    wl_display_roundtrip(display);
    std::printf("ready\n");
    std::fflush(stdout);

    char line[128];
    while (std::fgets(line, sizeof line, stdin)) {
        double dx = 0, dy = 0;
        unsigned x = 0, y = 0, w = 0, h = 0, code = 0, down = 0;
        if (std::sscanf(line, "move %lf %lf", &dx, &dy) == 2)
            zwlr_virtual_pointer_v1_motion(pointer, Now(), wl_fixed_from_double(dx),
                                           wl_fixed_from_double(dy));
        else if (std::sscanf(line, "to %u %u %u %u", &x, &y, &w, &h) == 4)
            zwlr_virtual_pointer_v1_motion_absolute(pointer, Now(), x, y, w, h);
        else if (std::sscanf(line, "button %u %u", &code, &down) == 2)
            zwlr_virtual_pointer_v1_button(pointer, Now(), code, down);
        else
            continue;
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
        std::printf("ok\n");
        std::fflush(stdout);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    wl_display_disconnect(display);
    return 0;
}
