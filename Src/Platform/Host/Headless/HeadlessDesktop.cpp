// The simulated desktop's state and the rules by which the script changes it.
#include "HeadlessDesktop.h"

#include <algorithm>

#include "../../Api/Shell.h"
#include "../DockGeometry.h"

namespace vorn::host {

// Keeps the strips of a simulated desktop in three groups (the taskbar, other programs' docks, and
// our windows' reservations) and works out the work area from them on request. A change to the
// taskbar's strip, the docks or the screen size runs refitForeign, which lays the docks out again.
// Our reservations are stored as given and stay so until reserve or release is called for their
// window. The changing methods notify no one; their return values tell the caller what to pass on.
HeadlessDesktop::HeadlessDesktop(SIZE screen) : screen_{0, 0, screen.cx, screen.cy} {
    // On a 1024 by 768 screen this is the strip from y 740 to 768.
    taskbar_.strip = {ABE_BOTTOM, fullEdgeStrip(screen_, ABE_BOTTOM, kTaskbarHeight)};
}

std::vector<DockStrip> HeadlessDesktop::fixedStrips() const {
    std::vector<DockStrip> strips;
    if (!taskbar_.autoHide) {
        strips.push_back(taskbar_.strip);
    }
    for (const ForeignDock& dock : foreign_) {
        strips.push_back(dock.strip);
    }
    return strips;
}

void HeadlessDesktop::refitForeign() {
    std::vector<DockStrip> ahead;
    if (!taskbar_.autoHide) {
        ahead.push_back(taskbar_.strip);
    }
    for (ForeignDock& dock : foreign_) {
        UINT edge = dock.strip.edge;
        // Each dock starts again from its whole edge, not from its last place, so it moves back
        // when a strip ahead of it goes. With the taskbar above and a left dock of 50 ahead, a
        // left dock of 30 is first cut to end at y 740, then slid to x 50 to 80.
        dock.strip.rect = fitStrip({edge, fullEdgeStrip(screen_, edge, dock.thickness)}, ahead);
        // A dock gives way only to those added before it, so the order of foreign_ decides who
        // stands nearer the edge.
        ahead.push_back(dock.strip);
    }
}

std::vector<DockStrip> HeadlessDesktop::foreignStrips() {
    std::vector<DockStrip> strips;
    for (const ForeignDock& dock : foreign_) {
        strips.push_back(dock.strip);
    }
    return strips;
}

void HeadlessDesktop::reserve(HWND window, const DockStrip& strip) {
    // A window holds one strip at most: a second call replaces the first.
    for (auto& [owner, held] : ours_) {
        if (owner == window) {
            held = strip;
            return;
        }
    }
    ours_.emplace_back(window, strip);
}

void HeadlessDesktop::release(HWND window) {
    std::erase_if(ours_, [window](const auto& entry) { return entry.first == window; });
}

RECT HeadlessDesktop::workArea() {
    std::vector<DockStrip> strips = fixedStrips();
    for (const auto& [owner, strip] : ours_) {
        strips.push_back(strip);
    }
    return areaLeftBy(screen_, strips);
}

std::vector<DesktopChange> HeadlessDesktop::setTaskbar(UINT edge, LONG thickness, bool autoHide,
                                                       bool alwaysOnTop) {
    Taskbar next{{edge, fullEdgeStrip(screen_, edge, thickness)}, autoHide, alwaysOnTop};
    std::vector<DesktopChange> changes;
    const RECT& a = next.strip.rect;
    const RECT& b = taskbar_.strip.rect;
    // Autohide changes the strips too: an autohiding taskbar holds none.
    bool moved = next.autoHide != taskbar_.autoHide || next.strip.edge != taskbar_.strip.edge ||
                 a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom;
    if (next.autoHide != taskbar_.autoHide || next.alwaysOnTop != taskbar_.alwaysOnTop) {
        changes.push_back(DesktopChange::TaskbarState);
    }
    // b refers to taskbar_, so the comparison above must be finished before this assignment.
    taskbar_ = next;
    if (moved) {
        refitForeign();
        changes.push_back(DesktopChange::Strips);
    }
    return changes;
}

bool HeadlessDesktop::addForeign(std::string_view name, UINT edge, LONG thickness) {
    auto sameName = [name](const ForeignDock& dock) { return dock.name == name; };
    if (std::any_of(foreign_.begin(), foreign_.end(), sameName)) {
        return false;
    }
    // The rectangle stays empty until refitForeign fills it in from the thickness.
    foreign_.push_back({std::string(name), thickness, {edge, {}}});
    refitForeign();
    return true;
}

bool HeadlessDesktop::removeForeign(std::string_view name) {
    auto sameName = [name](const ForeignDock& dock) { return dock.name == name; };
    if (std::erase_if(foreign_, sameName) == 0) {
        return false;
    }
    refitForeign();
    return true;
}

bool HeadlessDesktop::setScreen(SIZE size) {
    if (size.cx == screen_.right && size.cy == screen_.bottom) {
        return false;
    }
    screen_ = RECT{0, 0, size.cx, size.cy};
    DockStrip& strip = taskbar_.strip;
    const RECT& r = strip.rect;
    // The taskbar's thickness is kept nowhere else, so it is read from the old rectangle before
    // that is replaced: 768 less 740 gives 28, and on a screen 600 high the strip becomes 572 to
    // 600.
    LONG thickness =
        strip.edge == ABE_LEFT || strip.edge == ABE_RIGHT ? r.right - r.left : r.bottom - r.top;
    strip.rect = fullEdgeStrip(screen_, strip.edge, thickness);
    refitForeign();
    return true;
}

bool HeadlessDesktop::setFullScreen(bool open) {
    if (open == fullScreen_) {
        return false;
    }
    fullScreen_ = open;
    return true;
}

}  // namespace vorn::host
