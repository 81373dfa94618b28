// The primary monitor and the virtual screen from the monitors a host reports.
#include "ScreenMetrics.h"

#include <algorithm>
#include <optional>

namespace vorn::host {

namespace {

// Compares edges because a clipped rectangle can be inside out: on a screen 1024 wide, a monitor
// from 1920 to 3840 becomes left 1920, right 1024.
bool hasArea(const RECT& r) {
    return r.right > r.left && r.bottom > r.top;
}

// The part of a monitor inside the screen: what lies beyond it cannot be shown.
RECT clipped(const RECT& r, SIZE whole) {
    return RECT{std::max(r.left, LONG{0}), std::max(r.top, LONG{0}), std::min(r.right, whole.cx),
                std::min(r.bottom, whole.cy)};
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

bool ScreenMetrics::operator==(const ScreenMetrics& other) const {
    return sameRect(primary, other.primary) && sameRect(virtualScreen, other.virtualScreen) &&
           monitorCount == other.monitorCount;
}

ScreenMetrics screenMetricsOf(SIZE whole, std::span<const Monitor> monitors) {
    ScreenMetrics metrics;
    // The default is 1, so counting starts by clearing it. Zero also tells the loop that
    // virtualScreen holds nothing yet.
    metrics.monitorCount = 0;
    std::optional<Monitor> primary;
    for (const Monitor& monitor : monitors) {
        RECT r = clipped(monitor.rect, whole);
        if (!hasArea(r)) {
            continue;
        }
        RECT& v = metrics.virtualScreen;
        // The first monitor replaces the empty rectangle instead of joining it, which would pull
        // the bounds to 0,0 even if no monitor lies there.
        v = metrics.monitorCount == 0
                ? r
                : RECT{std::min(v.left, r.left), std::min(v.top, r.top), std::max(v.right, r.right),
                       std::max(v.bottom, r.bottom)};
        // The first visible monitor stands in until a marked one comes; after that, later marked
        // ones change nothing.
        if (!primary || (monitor.primary && !primary->primary)) {
            primary = Monitor{r, monitor.primary};
        }
        ++metrics.monitorCount;
    }
    // Reached for an empty list, as singleScreen passes, and when clipping left no monitor any
    // area.
    if (!primary) {
        metrics.primary = metrics.virtualScreen = RECT{0, 0, whole.cx, whole.cy};
        metrics.monitorCount = 1;
        return metrics;
    }
    metrics.primary = primary->rect;
    return metrics;
}

}  // namespace vorn::host
