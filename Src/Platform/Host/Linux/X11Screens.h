// The monitors of the X screen through RandR: read at start and again whenever the server
// reports a change of the screen (a new resolution, a monitor added or taken away), so that the
// screen metrics follow the display's settings. Screen coordinates put the primary monitor's
// corner at 0, 0, as on Windows (a monitor left of it or above it has negative ones); X speaks
// in the root window's, and every coordinate that crosses the host goes through here.
#pragma once

#include <X11/Xlib.h>

#include "../ScreenMetrics.h"
#include "X11Display.h"

namespace vorn::host {

class X11Screens {
public:
    // Asks the server for its screen changes and reads the monitors.
    explicit X11Screens(X11Display& display);

    const ScreenMetrics& metrics() const { return metrics_; }

    POINT toScreen(int rootX, int rootY) const;
    RECT toScreen(const RECT& root) const;
    RECT toRoot(const RECT& screen) const;

    // Whether the event tells of a change of the screen: RandR's, or the root window's new
    // configuration. Such an event is taken into Xlib's idea of the screen (its size) and the
    // monitors are read again; true when the metrics changed. One change of the settings may
    // come as several events.
    bool isScreenChange(const XEvent& event) const;
    bool screenChanged(XEvent& event);

private:
    // The metrics in screen coordinates, and the primary's corner on the root window.
    struct Reading {
        ScreenMetrics metrics;
        POINT origin;
    };
    Reading read() const;

    X11Display& display_;
    bool randr_ = false;
    bool monitors_ = false;  // the server lists monitors (RandR 1.5)
    int eventBase_ = 0;
    ScreenMetrics metrics_;
    POINT origin_{};
};

}  // namespace vorn::host
