// vornwlpointer: moves and clicks the pointer of a wlroots compositor that has no input devices
// of its own (sway on its headless backend), for the end-to-end tests, through a virtual pointer.
//
//   vornwlpointer WIDTH HEIGHT STEP...
//
// WIDTH by HEIGHT is the extent of the compositor's layout that absolute moves are measured in.
// The steps run in order: "move X Y", "press" and "release" (the left button), "wait MS". The
// pointer device exists while the program runs: the compositor's clients take a pointer when it
// comes, so a run starts with a wait before its first move.
#include <time.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

namespace {

constexpr std::uint32_t kLeftButton = 0x110;  // BTN_LEFT

struct Globals {
    wl_seat* seat = nullptr;
    zwlr_virtual_pointer_manager_v1* manager = nullptr;
};

void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t) {
    auto* g = static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && g->seat == nullptr) {
        g->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        g->manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void globalRemove(void*, wl_registry*, std::uint32_t) {}

std::uint32_t now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint32_t>(t.tv_sec * 1000 + t.tv_nsec / 1000000);
}

void pause(long ms) {
    timespec t{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

int usage() {
    std::fprintf(stderr, "usage: vornwlpointer WIDTH HEIGHT [move X Y|press|release|wait MS]...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::uint32_t width = static_cast<std::uint32_t>(std::atoi(argv[1]));
    std::uint32_t height = static_cast<std::uint32_t>(std::atoi(argv[2]));
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "vornwlpointer: no Wayland display\n");
        return 1;
    }
    Globals g;
    wl_registry* registry = wl_display_get_registry(display);
    static const wl_registry_listener listener = {.global = global, .global_remove = globalRemove};
    wl_registry_add_listener(registry, &listener, &g);
    wl_display_roundtrip(display);
    if (g.manager == nullptr) {
        std::fprintf(stderr, "vornwlpointer: the compositor offers no virtual pointer\n");
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.manager, g.seat);
    wl_display_roundtrip(display);
    for (int i = 3; i < argc; ++i) {
        std::string step = argv[i];
        if (step == "move" && i + 2 < argc) {
            auto x = static_cast<std::uint32_t>(std::atoi(argv[i + 1]));
            auto y = static_cast<std::uint32_t>(std::atoi(argv[i + 2]));
            i += 2;
            zwlr_virtual_pointer_v1_motion_absolute(pointer, now(), x, y, width, height);
        } else if (step == "press" || step == "release") {
            zwlr_virtual_pointer_v1_button(pointer, now(), kLeftButton,
                                           step == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                           : WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (step == "wait" && i + 1 < argc) {
            wl_display_roundtrip(display);
            pause(std::atol(argv[++i]));
            continue;
        } else {
            return usage();
        }
        zwlr_virtual_pointer_v1_frame(pointer);
        wl_display_roundtrip(display);
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(g.manager);
    if (g.seat != nullptr) wl_seat_destroy(g.seat);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
