// The desktop as a Wayland compositor shows it: the outputs are the screen, our appbars' strips
// are the exclusive zones of their layer surfaces, and what the others' zones take of an edge is
// learnt from the length the compositor gives our bar along it. A compositor tells clients of no
// other window, so there are no other docks to see and no full-screen windows; there is no
// taskbar of its own either. The work area lies on the primary output, as on Windows.
#pragma once

#include <utility>
#include <vector>

#include "../Desktop.h"
#include "WaylandScreens.h"
#include "WaylandWindows.h"

namespace vorn::host {

class WaylandDesktop : public Desktop {
public:
    WaylandDesktop(const WaylandScreens& screens, WaylandWindows& windows)
        : screens_(screens), windows_(windows) {}

    RECT screenRect() override { return screens_.metrics().virtualScreen; }
    Taskbar taskbar() override;
    std::vector<DockStrip> foreignStrips() override { return windows_.stripsHeldByOthers(); }
    bool fullScreenWindowOpen() override { return false; }
    void reserve(HWND window, const DockStrip& strip) override;
    void release(HWND window) override;
    // The primary output less the others' share of its edges and our strips on it.
    RECT workArea() override;

private:
    const WaylandScreens& screens_;
    WaylandWindows& windows_;
    std::vector<std::pair<HWND, DockStrip>> ours_;
};

}  // namespace vorn::host
