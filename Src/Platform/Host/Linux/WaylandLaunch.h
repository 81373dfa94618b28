// The desktop's file services on Wayland: those of GIO, with a start the plan announces given an
// activation token (xdg-activation), which the program hands back to the compositor with its
// first window, so that the window comes up in front and the desktop knows whose it is.
#pragma once

#include <string>

#include "../Host.h"
#include "WaylandDisplay.h"
#include "WaylandSeat.h"

namespace vorn::host {

class WaylandLaunchShell : public DesktopShell {
public:
    WaylandLaunchShell(WaylandDisplay& display, WaylandSeat& seat)
        : display_(display), seat_(seat) {}

    std::string contentType(const std::string& path) override {
        return gioDesktopShell().contentType(path);
    }
    std::vector<std::string> contentTypeIcons(const std::string& type) override {
        return gioDesktopShell().contentTypeIcons(type);
    }
    std::string iconTheme() override { return gioDesktopShell().iconTheme(); }
    LaunchOutcome start(const LaunchRequest& request) override;

private:
    // A token from the compositor for the start; "" when it gives none.
    std::string activationToken(const StartupNotice& notice);

    WaylandDisplay& display_;
    WaylandSeat& seat_;
};

}  // namespace vorn::host
