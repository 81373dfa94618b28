// Registration, negotiation and reservation of our appbars, by the rules the shell applies.
#include "AppBarManager.h"

#include <algorithm>

#include "../Api/Shell.h"
#include "../Api/User.h"
#include "../Host/DockGeometry.h"
#include "../Host/Host.h"
#include "../User/ForeignWindows.h"
#include "AppBar.h"

namespace vorn::shell {

namespace {

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

void recordReservation(const char* msg, const host::DockStrip& strip) {
    host::current().record(host::Event("appbar")
                               .add("msg", msg)
                               .add("edge", static_cast<std::int64_t>(strip.edge))
                               .add("rect", strip.rect));
}

}  // namespace

// The first call also registers the manager as the desktop's listener, so desktop changes reach it
// only from then on.
AppBarManager& AppBarManager::instance() {
    // Never destroyed: exit handlers may still remove their bars.
    static AppBarManager* manager = [] {
        auto* created = new AppBarManager();
        host::setDesktopListener(created);
        return created;
    }();
    return *manager;
}

// The pointer goes into the vector: adding or erasing a bar can leave it dangling, so it must not
// be kept across either, nor across a notification, whose receivers may do both.
AppBar* AppBarManager::find(HWND window) {
    auto it = std::find_if(bars_.begin(), bars_.end(),
                           [window](const AppBar& bar) { return bar.window == window; });
    return it == bars_.end() ? nullptr : &*it;
}

bool AppBarManager::add(HWND window, UINT callbackMessage) {
    if (find(window) != nullptr) {
        return false;
    }
    // New bars go to the end. The order decides who gives way, as stripsAhead puts earlier bars
    // first.
    bars_.push_back({window, callbackMessage, std::nullopt});
    return true;
}

void AppBarManager::drop(HWND window, const char* why) {
    AppBar* bar = find(window);
    if (bar == nullptr) {
        return;
    }
    // Copied out because the erase below invalidates bar, while the strip is still needed for the
    // record.
    std::optional<host::DockStrip> held = bar->held;
    std::erase_if(bars_, [window](const AppBar& each) { return each.window == window; });
    for (HWND& holder : autoHide_) {
        if (holder == window) {
            holder = nullptr;
        }
    }
    // A bar that never set a position reserved nothing, so there is no strip to release and nobody
    // to tell.
    if (!held) {
        return;
    }
    host::Desktop& desktop = host::current().desktop();
    RECT before = desktop.workArea();
    desktop.release(window);
    recordReservation(why, *held);
    // The bar is already off the list here, so only the remaining ones hear of it, and only if the
    // release really changed the work area.
    if (!sameRect(before, desktop.workArea())) {
        notify(ABN_POSCHANGED, 0);
    }
}

bool AppBarManager::remove(HWND window) {
    if (find(window) == nullptr) {
        return false;
    }
    drop(window, "ABM_REMOVE");
    return true;
}

void AppBarManager::forget(HWND window) {
    drop(window, "destroyed");
}

// Empties the manager's own lists only; it releases no strip on the desktop and notifies no bar.
void AppBarManager::clear() {
    bars_.clear();
    std::fill(std::begin(autoHide_), std::end(autoHide_), nullptr);
}

void AppBarManager::dropDeadBars() {
    // The handles are collected first, since forget erases from bars_ and may send messages,
    // either of which would break a loop over the vector.
    std::vector<HWND> dead;
    for (const AppBar& bar : bars_) {
        if (!IsWindow(bar.window)) {
            dead.push_back(bar.window);
        }
    }
    for (HWND window : dead) {
        forget(window);
    }
    // A window can hold an edge without being registered as a bar, and drop returns early for such
    // a window, so the edges are checked on their own.
    for (HWND& holder : autoHide_) {
        if (holder != nullptr && !IsWindow(holder)) {
            holder = nullptr;
        }
    }
}

std::vector<host::DockStrip> AppBarManager::stripsAhead(HWND window) {
    host::Desktop& desktop = host::current().desktop();
    std::vector<host::DockStrip> ahead;
    if (host::Taskbar taskbar = desktop.taskbar(); !taskbar.autoHide) {
        ahead.push_back(taskbar.strip);
    }
    for (const host::DockStrip& strip : desktop.foreignStrips()) {
        ahead.push_back(strip);
    }
    // With A, B and C registered in that order, B is fitted around A's strip but not around C's; C
    // is the one to move. A bar's own strip is left out as well, so it can negotiate again without
    // being pushed aside by itself.
    for (const AppBar& bar : bars_) {
        if (bar.window == window) {
            break;
        }
        if (bar.held) {
            ahead.push_back(*bar.held);
        }
    }
    return ahead;
}

std::optional<RECT> AppBarManager::queryPos(HWND window, UINT edge, const RECT& proposed) {
    if (find(window) == nullptr) {
        return std::nullopt;
    }
    return host::fitStrip({edge, proposed}, stripsAhead(window));
}

std::optional<RECT> AppBarManager::setPos(HWND window, UINT edge, const RECT& proposed) {
    std::optional<RECT> fitted = queryPos(window, edge, proposed);
    if (!fitted) {
        return std::nullopt;
    }
    // The strip carries whether this window is the autohide bar of the edge at this moment; a
    // later setAutoHideBar does not update it.
    host::DockStrip strip{edge, *fitted, autoHideBar(edge) == window};
    // queryPos has just found the window, so find cannot return null here.
    find(window)->held = strip;
    host::Desktop& desktop = host::current().desktop();
    RECT before = desktop.workArea();
    desktop.reserve(window, strip);
    recordReservation("ABM_SETPOS", strip);
    // A bar registered later that now lies under this one must make way, even where the work
    // area stays the same (it was already the inner of the two).
    bool covers = std::any_of(bars_.begin(), bars_.end(), [&](const AppBar& other) {
        return other.window != window && other.held &&
               host::rectsOverlap(other.held->rect, *fitted);
    });
    if (covers || !sameRect(before, desktop.workArea())) {
        // The caller is left out, as it gets its rectangle as the result. The others may negotiate
        // again before this returns; fitted is a local copy and stays as it was.
        notify(ABN_POSCHANGED, 0, window);
    }
    return fitted;
}

HWND AppBarManager::autoHideBar(UINT edge) {
    // There is one slot for each of the four edges, 0 to 3; anything above has no bar.
    if (edge >= std::size(autoHide_)) return nullptr;
    if (autoHide_[edge] != nullptr) return autoHide_[edge];
    // An autohiding taskbar is its edge's autohide bar, for the asking and for the taking.
    host::Taskbar taskbar = host::current().desktop().taskbar();
    return taskbar.autoHide && taskbar.strip.edge == edge ? user::taskbarWindow() : nullptr;
}

bool AppBarManager::setAutoHideBar(HWND window, UINT edge, bool on) {
    if (edge >= std::size(autoHide_)) {
        return false;
    }
    // The holder may be the autohiding taskbar, which has no entry in autoHide_. A window asking
    // for that edge is then refused as if another bar held it.
    HWND holder = autoHideBar(edge);
    if (!on) {
        // Only the holder can give an edge up; for another window, or an edge without a bar, this
        // is a failure.
        if (holder != window) {
            return false;
        }
        autoHide_[edge] = nullptr;
        return true;
    }
    if (holder == window) {
        return true;
    }
    if (holder != nullptr) {
        return false;
    }
    autoHide_[edge] = window;
    return true;
}

void AppBarManager::notify(WPARAM code, LPARAM lParam, HWND except) {
    // A bar answers by negotiating again, which may change the register under us: send to a
    // copy, skipping bars that went away meanwhile.
    std::vector<AppBar> recipients = bars_;
    for (const AppBar& bar : recipients) {
        // Looked up again for each recipient, because an earlier one may have removed this bar
        // while handling its message.
        if (bar.window != except && find(bar.window) != nullptr) {
            SendMessageA(bar.window, bar.callbackMessage, code, lParam);
        }
    }
}

void AppBarManager::desktopChanged(host::DesktopChange change) {
    // Dead bars go first, so that their strips are given back and the message below goes only to
    // windows that still exist.
    dropDeadBars();
    switch (change) {
        case host::DesktopChange::Strips:
        case host::DesktopChange::Screen: notify(ABN_POSCHANGED, 0); break;
        case host::DesktopChange::TaskbarState: notify(ABN_STATECHANGE, 0); break;
        case host::DesktopChange::FullScreenOpened: notify(ABN_FULLSCREENAPP, TRUE); break;
        case host::DesktopChange::FullScreenClosed: notify(ABN_FULLSCREENAPP, FALSE); break;
    }
}

void forgetAppBar(HWND window) {
    AppBarManager::instance().forget(window);
}

void resetAppBarsForTests() {
    AppBarManager::instance().clear();
}

}  // namespace vorn::shell
