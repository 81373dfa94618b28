/*
 * Keeps the strips our windows reserve and works out what is left of the primary output. reserve()
 * and release() change ours_ and tell windows_ in the same call, so the two agree. workArea() is
 * computed afresh each time from ours_ and the strips windows_ reports for others.
 */
#include "WaylandDesktop.h"

#include <algorithm>

#include "../../Api/Shell.h"
#include "../DockGeometry.h"

namespace vorn::host {

Taskbar WaylandDesktop::taskbar() {
    // No strip of its own: an empty one along the bottom, neither autohiding nor on top.
    RECT screen = screens_.metrics().primary;
    // Top equals bottom: a 1920x1080 screen at the origin gives {0, 1080, 1920, 1080}.
    return Taskbar{
        {ABE_BOTTOM, {screen.left, screen.bottom, screen.right, screen.bottom}}, false, false};
}

void WaylandDesktop::reserve(HWND window, const DockStrip& strip) {
    auto it = std::find_if(ours_.begin(), ours_.end(),
                           [window](const auto& entry) { return entry.first == window; });
    if (it != ours_.end()) {
        it->second = strip;
    } else {
        ours_.emplace_back(window, strip);
    }
    windows_.setStrip(window, strip);
}

void WaylandDesktop::release(HWND window) {
    // Releasing a window without a strip, or releasing twice, does not reach windows_.
    if (std::erase_if(ours_, [window](const auto& entry) { return entry.first == window; }) > 0) {
        windows_.setStrip(window, std::nullopt);
    }
}

RECT WaylandDesktop::workArea() {
    RECT primary = screens_.metrics().primary;
    std::vector<DockStrip> strips;
    for (const DockStrip& strip : windows_.stripsHeldByOthers()) {
        if (rectsOverlap(strip.rect, primary)) strips.push_back(strip);
    }
    for (const auto& [owner, strip] : ours_) {
        if (rectsOverlap(strip.rect, primary)) strips.push_back(strip);
    }
    return areaLeftBy(primary, strips);
}

}  // namespace vorn::host
