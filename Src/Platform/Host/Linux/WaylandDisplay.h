// The connection to the Wayland compositor: the globals the host binds, the protocol glue's
// headers, and the loss of the connection, which ends the desktop session as at logout.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace vorn::host {

struct WaylandGlobals {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    zwlr_layer_shell_v1* layerShell = nullptr;
    std::uint32_t layerShellVersion = 0;
    wl_seat* seat = nullptr;
    wl_data_device_manager* dataDevices = nullptr;
    xdg_activation_v1* activation = nullptr;
    zxdg_decoration_manager_v1* decorations = nullptr;
};

class WaylandDisplay {
public:
    // Told of each output the compositor announces (name is the registry's) and takes away.
    struct OutputListener {
        std::function<void(std::uint32_t name, wl_output* output)> added;
        std::function<void(std::uint32_t name)> removed;
    };

    // Nothing, with the reason, when no compositor answers at name ("" for $WAYLAND_DISPLAY: a
    // socket in XDG_RUNTIME_DIR, or an absolute path).
    static std::unique_ptr<WaylandDisplay> connect(const std::string& name, std::string& error);
    ~WaylandDisplay();
    WaylandDisplay(const WaylandDisplay&) = delete;
    WaylandDisplay& operator=(const WaylandDisplay&) = delete;

    wl_display* get() const { return display_; }
    const WaylandGlobals& globals() const { return globals_; }
    // Outputs announced before the listener was set are told at once.
    void setOutputListener(OutputListener listener);

    // A round trip: every event the compositor sent before it has been dispatched.
    void roundtrip();
    void flush();

    // The connection broke: no request may be made any more.
    bool lost() const { return lost_; }
    // Ends the process with 0, through its exit handlers, when the connection broke: the
    // session is over.
    void endIfLost();

private:
    WaylandDisplay() = default;
    static void global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                       std::uint32_t version);
    static void globalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    WaylandGlobals globals_;
    struct Output {
        std::uint32_t name;
        wl_output* output;
    };
    std::vector<Output> outputs_;
    OutputListener outputListener_;
    bool lost_ = false;
};

}  // namespace vorn::host
