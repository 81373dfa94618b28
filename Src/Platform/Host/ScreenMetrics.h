// The screen as the system metrics tell it: the primary monitor, which SM_CXSCREEN and
// SM_CYSCREEN measure and where the work area and the appbars lie, and the virtual screen that
// bounds every monitor. A host reports its monitors; the rest is decided here.
#pragma once

#include <span>

#include "../Api/Types.h"

namespace vorn::host {

struct Monitor {
    RECT rect{};  // screen coordinates
    bool primary = false;
};

struct ScreenMetrics {
    RECT primary{};
    RECT virtualScreen{};
    int monitorCount = 1;

    bool operator==(const ScreenMetrics& other) const;
};

// The metrics of a whole screen and the monitors on it, in the order the display lists them:
// the primary is the one marked so, else the first. A monitor counts for its part inside the
// screen, and not at all without one.
// With no monitor left, the whole screen is the one monitor.
ScreenMetrics screenMetricsOf(SIZE whole, std::span<const Monitor> monitors);

// A screen that is one monitor.
inline ScreenMetrics singleScreen(SIZE size) {
    return screenMetricsOf(size, {});
}

}  // namespace vorn::host
