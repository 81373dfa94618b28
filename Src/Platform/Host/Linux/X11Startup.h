// Telling the desktop that a program is starting (startup notification): a "new:" message to the
// root window before the start, the program given its id in DESKTOP_STARTUP_ID so that its
// first window ends the busy pointer and is raised, and "remove:" when the start failed. The
// layer decides which starts are announced and with what name and icon.
#pragma once

#include <string>

#include "../Host.h"
#include "X11Display.h"

namespace vorn::host {

class X11Startup {
public:
    explicit X11Startup(X11Display& display) : display_(display) {}

    // A new id, the desktop told that the program it names is starting.
    std::string begin(const StartupNotice& notice);
    // The start did not happen: the desktop stops waiting for it.
    void cancel(const std::string& id);

private:
    void send(const std::string& message);
    // The server's time now, read from a property change on a window of ours.
    Time serverTime(Window window);

    X11Display& display_;
    unsigned sequence_ = 0;
};

// The desktop's file services on X: those of GIO, with starts announced as the plan asks.
class X11LaunchShell : public DesktopShell {
public:
    explicit X11LaunchShell(X11Display& display) : startup_(display) {}

    std::string contentType(const std::string& path) override {
        return gioDesktopShell().contentType(path);
    }
    std::vector<std::string> contentTypeIcons(const std::string& type) override {
        return gioDesktopShell().contentTypeIcons(type);
    }
    std::string iconTheme() override { return gioDesktopShell().iconTheme(); }
    LaunchOutcome start(const LaunchRequest& request) override;

private:
    X11Startup startup_;
};

}  // namespace vorn::host
