/*
 * Opens the connection, binds the globals the host uses and notes when the connection breaks.
 * connect() registers global() and makes one round trip, in which the compositor's announcements
 * arrive and fill globals_ and outputs_. Outputs may also come and go later, and global() and
 * globalRemove() pass that on to the output listener. lost_ is never reset: once set, roundtrip()
 * and flush() do nothing, and endIfLost() ends the process.
 */
#include "WaylandDisplay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vorn::host {

namespace {

// The versions the host speaks; a compositor offering less is taken at its own.
constexpr std::uint32_t kCompositorVersion = 4;
constexpr std::uint32_t kWmBaseVersion = 2;
constexpr std::uint32_t kLayerShellVersion = 4;
constexpr std::uint32_t kSeatVersion = 5;
constexpr std::uint32_t kOutputVersion = 3;
constexpr std::uint32_t kDataDeviceVersion = 3;

// Binds at the lower of the two versions, as asking for more than is offered is a protocol error:
// a seat offered at 8 is bound at 5, one offered at 3 stays at 3. T must be the type that belongs
// to interface; the cast does not check it.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// A compositor may take a client that does not answer for hung, so the serial goes back as soon as
// the ping is dispatched.
void ping(void*, xdg_wm_base* base, std::uint32_t serial) {
    xdg_wm_base_pong(base, serial);
}

const xdg_wm_base_listener kWmBaseListener = {.ping = ping};

}  // namespace

std::unique_ptr<WaylandDisplay> WaylandDisplay::connect(const std::string& name,
                                                        std::string& error) {
    // Given a null name, libwayland looks up $WAYLAND_DISPLAY itself and falls back to wayland-0;
    // the message below names the same choice.
    wl_display* display = wl_display_connect(name.empty() ? nullptr : name.c_str());
    if (display == nullptr) {
        const char* shown = name.empty() ? std::getenv("WAYLAND_DISPLAY") : name.c_str();
        error = std::string("cannot connect to the Wayland display ") +
                (shown != nullptr ? shown : "wayland-0") + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<WaylandDisplay> self(new WaylandDisplay());
    // From here the object owns the connection, so the failure return below also closes it.
    self->display_ = display;
    self->registry_ = wl_display_get_registry(display);
    static const wl_registry_listener listener = {.global = global, .global_remove = globalRemove};
    wl_registry_add_listener(self->registry_, &listener, self.get());
    // The announcements are sent in answer to the registry request, so they have been dispatched
    // when this returns.
    self->roundtrip();
    if (self->globals_.wmBase != nullptr) {
        xdg_wm_base_add_listener(self->globals_.wmBase, &kWmBaseListener, nullptr);
    }
    // Just these two are required. The other globals may be null, and whoever uses one has to
    // check.
    if (self->lost_ || self->globals_.compositor == nullptr || self->globals_.shm == nullptr) {
        error = "the Wayland compositor offers no surfaces in shared memory";
        return nullptr;
    }
    return self;
}

WaylandDisplay::~WaylandDisplay() {
    if (display_ == nullptr) return;
    // The proxies are ours to free; the connection frees only itself.
    WaylandGlobals& g = globals_;
    if (g.compositor != nullptr) wl_compositor_destroy(g.compositor);
    if (g.shm != nullptr) wl_shm_destroy(g.shm);
    if (g.wmBase != nullptr) xdg_wm_base_destroy(g.wmBase);
    // The destroy request came with a later version of the layer shell; for an older one the proxy
    // is freed on our side alone.
    if (g.layerShell != nullptr &&
        g.layerShellVersion >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION) {
        zwlr_layer_shell_v1_destroy(g.layerShell);
    } else if (g.layerShell != nullptr) {
        wl_proxy_destroy(reinterpret_cast<wl_proxy*>(g.layerShell));  // no request to say so
    }
    if (g.seat != nullptr) wl_seat_destroy(g.seat);
    if (g.dataDevices != nullptr) wl_data_device_manager_destroy(g.dataDevices);
    if (g.activation != nullptr) xdg_activation_v1_destroy(g.activation);
    if (g.decorations != nullptr) zxdg_decoration_manager_v1_destroy(g.decorations);
    for (const Output& o : outputs_) wl_output_destroy(o.output);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    // Comes last, because the proxies above belong to this connection.
    wl_display_disconnect(display_);
}

void WaylandDisplay::global(void* data, wl_registry* registry, std::uint32_t name,
                            const char* interface, std::uint32_t version) {
    auto* self = static_cast<WaylandDisplay*>(data);
    WaylandGlobals& g = self->globals_;
    std::string_view is(interface);
    if (is == wl_compositor_interface.name) {
        g.compositor = bind<wl_compositor>(registry, name, &wl_compositor_interface, version,
                                           kCompositorVersion);
    } else if (is == wl_shm_interface.name) {
        g.shm = bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is == xdg_wm_base_interface.name) {
        g.wmBase =
            bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, kWmBaseVersion);
    } else if (is == zwlr_layer_shell_v1_interface.name) {
        // Kept beside the pointer because requests such as destroy depend on the version bound,
        // not on the one offered.
        g.layerShellVersion = std::min(version, kLayerShellVersion);
        g.layerShell = bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface,
                                                 version, kLayerShellVersion);
    } else if (is == wl_seat_interface.name && g.seat == nullptr) {
        // The first seat wins; a further one matches no branch and is left unbound.
        g.seat = bind<wl_seat>(registry, name, &wl_seat_interface, version, kSeatVersion);
    } else if (is == wl_data_device_manager_interface.name) {
        g.dataDevices = bind<wl_data_device_manager>(
            registry, name, &wl_data_device_manager_interface, version, kDataDeviceVersion);
    } else if (is == xdg_activation_v1_interface.name) {
        g.activation =
            bind<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1);
    } else if (is == zxdg_decoration_manager_v1_interface.name) {
        g.decorations = bind<zxdg_decoration_manager_v1>(
            registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is == wl_output_interface.name) {
        auto* output =
            bind<wl_output>(registry, name, &wl_output_interface, version, kOutputVersion);
        // During connect() no listener is set yet, so the output is just recorded and
        // setOutputListener() reports it later.
        self->outputs_.push_back({name, output});
        if (self->outputListener_.added) self->outputListener_.added(name, output);
    }
}

void WaylandDisplay::globalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<WaylandDisplay*>(data);
    // Only outputs are looked up. The removal of another global changes nothing here, and its
    // pointer stays in globals_.
    auto it = std::find_if(self->outputs_.begin(), self->outputs_.end(),
                           [name](const Output& o) { return o.name == name; });
    if (it == self->outputs_.end()) return;
    // Copied out first, as the erase invalidates the iterator.
    wl_output* output = it->output;
    self->outputs_.erase(it);
    // The listener hears of it while the proxy still exists, so it can let go of its uses before
    // the output is destroyed.
    if (self->outputListener_.removed) self->outputListener_.removed(name);
    // Release tells the compositor too, but exists only from a certain version on; below that the
    // proxy is just freed.
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
        wl_output_release(output);
    } else {
        wl_output_destroy(output);
    }
}

void WaylandDisplay::setOutputListener(OutputListener listener) {
    outputListener_ = std::move(listener);
    for (const Output& o : outputs_) {
        if (outputListener_.added) outputListener_.added(o.name, o.output);
    }
}

void WaylandDisplay::roundtrip() {
    if (lost_) return;
    if (wl_display_roundtrip(display_) < 0) lost_ = true;
}

void WaylandDisplay::flush() {
    if (lost_) return;
    // EAGAIN means that the socket is full. The rest stays queued for a later flush, so the
    // connection is not lost.
    if (wl_display_flush(display_) < 0 && errno != EAGAIN) lost_ = true;
}

void WaylandDisplay::endIfLost() {
    // Catches errors that neither flush() nor roundtrip() has met, such as a protocol error found
    // while reading events.
    if (!lost_ && wl_display_get_error(display_) != 0) lost_ = true;
    if (lost_) std::exit(0);
}

}  // namespace vorn::host
