/*
 * Keeps a picture of the screen space that docks take, from other clients' struts and from the
 * strips reserved for our own windows. scan() fills the cached foreign strips and full-screen
 * flag, rootChanged() and screenChanged() read the clients again and report only differences from
 * that cache, and workArea() takes both sets of strips off the primary monitor. Struts are read in
 * X root coordinates and pass through screens_.toScreen() before they are cached, so they can be
 * compared with the monitor's rectangle.
 */
#include "X11Desktop.h"

#include <algorithm>

#include "../../Api/Shell.h"
#include "../DockGeometry.h"

namespace vorn::host {

namespace {

// Compares pairwise in order, so the same strips listed in another client order count as a change.
bool sameStrips(const std::vector<DockStrip>& a, const std::vector<DockStrip>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.edge == y.edge && x.rect.left == y.rect.left && x.rect.top == y.rect.top &&
               x.rect.right == y.rect.right && x.rect.bottom == y.rect.bottom;
    });
}

// The strip a client's struts hold: the widest of its four, over the span it gives.
std::optional<DockStrip> stripOfStruts(const std::vector<long>& s, LONG width, LONG height) {
    // An absent property arrives as an empty list, and the search below needs four values.
    if (s.size() < 4) {
        return std::nullopt;
    }
    // Twelve values are four widths, then a start and end for each edge. The end is inclusive,
    // hence the + 1: 0 and 1919 become the span 0 to 1920.
    bool partial = s.size() >= 12;
    auto span = [&](size_t start, LONG whole) {
        return partial ? std::pair<LONG, LONG>{static_cast<LONG>(s[start]),
                                               static_cast<LONG>(s[start + 1]) + 1}
                       : std::pair<LONG, LONG>{0, whole};
    };
    // On a tie the first edge wins, in the order left, right, top, bottom; {0, 0, 30, 0} gives
    // index 2, a top strip 30 high.
    size_t widest = static_cast<size_t>(std::max_element(s.begin(), s.begin() + 4) - s.begin());
    LONG size = static_cast<LONG>(s[widest]);
    if (size <= 0) {
        return std::nullopt;
    }
    switch (widest) {
        case 0: {
            auto [a, b] = span(4, height);
            return DockStrip{ABE_LEFT, {0, a, size, b}};
        }
        case 1: {
            auto [a, b] = span(6, height);
            return DockStrip{ABE_RIGHT, {width - size, a, width, b}};
        }
        case 2: {
            auto [a, b] = span(8, width);
            return DockStrip{ABE_TOP, {a, 0, b, size}};
        }
        default: {
            // On a 1920 by 1080 screen, a bottom strut of 30 spanning 0 to 1919 becomes {0, 1050,
            // 1920, 1080}.
            auto [a, b] = span(10, width);
            return DockStrip{ABE_BOTTOM, {a, height - size, b, height}};
        }
    }
}

}  // namespace

X11Desktop::X11Desktop(X11Display& display, const X11Screens& screens, X11Windows& windows)
    : display_(display), screens_(screens), windows_(windows) {}

RECT X11Desktop::screenRect() {
    return screens_.toScreen(RECT{0, 0, display_.width(), display_.height()});
}

Taskbar X11Desktop::taskbar() {
    // No strip of its own: an empty one along the bottom, neither autohiding nor on top.
    RECT screen = screenRect();
    return Taskbar{
        {ABE_BOTTOM, {screen.left, screen.bottom, screen.right, screen.bottom}}, false, false};
}

void X11Desktop::reserve(HWND window, const DockStrip& strip) {
    // One entry for each window: reserving again replaces its strip, so workArea() never subtracts
    // an old one.
    auto it = std::find_if(ours_.begin(), ours_.end(),
                           [window](const auto& entry) { return entry.first == window; });
    if (it != ours_.end()) {
        it->second = strip;
    } else {
        ours_.emplace_back(window, strip);
    }
    windows_.setStrut(window, strip);
}

void X11Desktop::release(HWND window) {
    // A window with no reservation, or a second release, leaves setStrut() uncalled.
    if (std::erase_if(ours_, [window](const auto& entry) { return entry.first == window; }) > 0) {
        windows_.setStrut(window, std::nullopt);
    }
}

RECT X11Desktop::workArea() {
    RECT primary = screens_.metrics().primary;
    std::vector<DockStrip> strips;
    // Strips that miss the primary monitor are dropped, so a panel on a second monitor does not
    // shrink the area.
    for (const DockStrip& strip : foreign_) {
        if (rectsOverlap(strip.rect, primary)) strips.push_back(strip);
    }
    for (const auto& [owner, strip] : ours_) {
        if (rectsOverlap(strip.rect, primary)) strips.push_back(strip);
    }
    return areaLeftBy(primary, strips);
}

std::vector<Window> X11Desktop::otherClients() {
    std::vector<Window> clients;
    for (long id : display_.property(display_.root(), display_.atoms().netClientList, XA_WINDOW)) {
        Window client = static_cast<Window>(id);
        // Our windows are in the list too; kept here, their strips would be reported as foreign
        // and counted beside ours_.
        if (!windows_.ours(client)) {
            clients.push_back(client);
        }
    }
    return clients;
}

std::vector<DockStrip> X11Desktop::readStrips(const std::vector<Window>& clients) {
    const X11Atoms& a = display_.atoms();
    std::vector<DockStrip> strips;
    for (Window client : clients) {
        std::vector<long> struts = display_.property(client, a.netWmStrutPartial, XA_CARDINAL);
        // The older four-value strut is asked for only when the partial one is missing or short. A
        // client that has vanished yields two empty lists and so no strip.
        if (struts.size() < 12) {
            struts = display_.property(client, a.netWmStrut, XA_CARDINAL);
        }
        if (auto strip = stripOfStruts(struts, display_.width(), display_.height())) {
            strips.push_back({strip->edge, screens_.toScreen(strip->rect)});
        }
    }
    return strips;
}

bool X11Desktop::readFullScreen(const std::vector<Window>& clients) {
    const X11Atoms& a = display_.atoms();
    for (Window client : clients) {
        for (long state : display_.property(client, a.netWmState, XA_ATOM)) {
            if (static_cast<Atom>(state) == a.netWmStateFullscreen) {
                return true;
            }
        }
    }
    return false;
}

bool X11Desktop::screenChanged() {
    // The strips stay as they were, but a strut is a distance from the screen's edge, so each has
    // to be worked out again.
    for (const auto& [owner, strip] : ours_) {
        windows_.setStrut(owner, strip);
    }
    std::vector<DockStrip> strips = readStrips(otherClients());
    if (sameStrips(strips, foreign_)) return false;
    foreign_ = std::move(strips);
    return true;
}

void X11Desktop::scan() {
    std::vector<Window> clients = otherClients();
    foreign_ = readStrips(clients);
    fullScreen_ = readFullScreen(clients);
}

std::vector<DesktopChange> X11Desktop::rootChanged(Atom property) {
    const X11Atoms& a = display_.atoms();
    std::vector<DesktopChange> changes;
    // Any other root property returns before the clients are read, which spares several round
    // trips for each of them.
    if (property != a.netClientList && property != a.netClientListStacking &&
        property != a.netActiveWindow && property != a.netWorkarea) {
        return changes;
    }
    std::vector<Window> clients = otherClients();
    std::vector<DockStrip> strips = readStrips(clients);
    if (!sameStrips(strips, foreign_)) {
        foreign_ = std::move(strips);
        changes.push_back(DesktopChange::Strips);
    }
    bool fullScreen = readFullScreen(clients);
    // Only the flag's flip is reported: a second full-screen window opening beside the first adds
    // no change.
    if (fullScreen != fullScreen_) {
        fullScreen_ = fullScreen;
        changes.push_back(fullScreen ? DesktopChange::FullScreenOpened
                                     : DesktopChange::FullScreenClosed);
    }
    return changes;
}

}  // namespace vorn::host
