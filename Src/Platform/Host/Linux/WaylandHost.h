// Making the Wayland display host; free of Wayland headers, for the host's chooser.
#pragma once

#include <memory>
#include <string>

#include "../Host.h"
#include "DesktopHost.h"

namespace vorn::host {

struct WaylandHostOptions {
    // "" for $WAYLAND_DISPLAY: a socket's name in XDG_RUNTIME_DIR, or an absolute path.
    std::string display;
    DesktopHostOptions desktop;
};

// Why a Wayland host could not be made.
enum class WaylandRefusal {
    None,
    NoCompositor,  // nothing answers at the display
    NoLayerShell,  // the compositor offers no layer shell: no docks (GNOME's offers none)
    Failed,
};

// Nothing, with the reason in error, when the compositor cannot be used.
std::unique_ptr<Host> createWaylandHost(const WaylandHostOptions& options, std::string& error,
                                        WaylandRefusal& refusal);

}  // namespace vorn::host
