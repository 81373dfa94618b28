// RandR's monitors and its screen changes, turned into the screen metrics.
#include "X11Screens.h"

#include <X11/extensions/Xrandr.h>

#include <vector>

namespace vorn::host {

namespace {

RECT moved(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

X11Screens::X11Screens(X11Display& display) : display_(display) {
    int errorBase = 0;
    Display* d = display_.get();
    randr_ = XRRQueryExtension(d, &eventBase_, &errorBase) == True;
    if (randr_) {
        XRRSelectInput(d, display_.root(), RRScreenChangeNotifyMask);
        // Monitors came with RandR 1.5; an older server's screen is one monitor.
        int major = 0;
        int minor = 0;
        monitors_ = XRRQueryVersion(d, &major, &minor) != 0 && (major > 1 || minor >= 5);
    }
    // A monitor set or deleted by a client (xrandr --setmonitor) comes only as a
    // ConfigureNotify of the root window, as does a new size of the screen.
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, display_.root(), &attributes);
    XSelectInput(d, display_.root(), attributes.your_event_mask | StructureNotifyMask);
    Reading now = read();
    metrics_ = now.metrics;
    origin_ = now.origin;
}

bool X11Screens::isScreenChange(const XEvent& event) const {
    if (event.type == ConfigureNotify) {
        return event.xconfigure.window == display_.root();
    }
    return randr_ && event.type == eventBase_ + RRScreenChangeNotify;
}

bool X11Screens::screenChanged(XEvent& event) {
    XRRUpdateConfiguration(&event);
    Reading now = read();
    if (now.metrics == metrics_ && now.origin.x == origin_.x && now.origin.y == origin_.y) {
        return false;
    }
    metrics_ = now.metrics;
    origin_ = now.origin;
    return true;
}

POINT X11Screens::toScreen(int rootX, int rootY) const {
    return POINT{rootX - origin_.x, rootY - origin_.y};
}

RECT X11Screens::toScreen(const RECT& root) const {
    return moved(root, -origin_.x, -origin_.y);
}

RECT X11Screens::toRoot(const RECT& screen) const {
    return moved(screen, origin_.x, origin_.y);
}

// The monitors as the server lists them, active ones only; without RandR, or without an active
// monitor, the whole screen is the one monitor.
X11Screens::Reading X11Screens::read() const {
    SIZE whole{display_.width(), display_.height()};
    std::vector<Monitor> monitors;
    if (monitors_) {
        int count = 0;
        XRRMonitorInfo* info = XRRGetMonitors(display_.get(), display_.root(), True, &count);
        for (int i = 0; info != nullptr && i < count; ++i) {
            const XRRMonitorInfo& m = info[i];
            monitors.push_back({RECT{m.x, m.y, m.x + m.width, m.y + m.height}, m.primary != 0});
        }
        if (info != nullptr) {
            XRRFreeMonitors(info);
        }
    }
    ScreenMetrics metrics = screenMetricsOf(whole, monitors);
    POINT origin{metrics.primary.left, metrics.primary.top};
    metrics.primary = moved(metrics.primary, -origin.x, -origin.y);
    metrics.virtualScreen = moved(metrics.virtualScreen, -origin.x, -origin.y);
    return Reading{metrics, origin};
}

}  // namespace vorn::host
