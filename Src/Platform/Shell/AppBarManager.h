// The desktop's register of our appbars: who is registered with which callback message, the
// strip each reserves, the autohide bar of each edge, and the notifications the bars are owed.
#pragma once

#include <optional>
#include <vector>

#include "../Host/Desktop.h"

namespace vorn::shell {

struct AppBar {
    HWND window;
    UINT callbackMessage;
    std::optional<host::DockStrip> held;  // once it has set a position
};

class AppBarManager final : public host::DesktopListener {
public:
    static AppBarManager& instance();

    // False when the window is already registered.
    bool add(HWND window, UINT callbackMessage);
    // False when the window is not registered.
    bool remove(HWND window);
    void forget(HWND window);
    void clear();

    // The proposed strip fitted among those ahead of the bar; nullopt when it is not registered.
    std::optional<RECT> queryPos(HWND window, UINT edge, const RECT& proposed);
    // Fits, reserves and tells the other bars when the desktop changed for them.
    std::optional<RECT> setPos(HWND window, UINT edge, const RECT& proposed);

    HWND autoHideBar(UINT edge);
    bool setAutoHideBar(HWND window, UINT edge, bool on);

    // Bars whose windows are gone are dropped, as their owners can no longer remove them.
    void dropDeadBars();

    void desktopChanged(host::DesktopChange change) override;

private:
    AppBar* find(HWND window);
    // The taskbar, other programs' docks, then our bars registered before this one.
    std::vector<host::DockStrip> stripsAhead(HWND window);
    // Takes the bar off the register, gives back its strip, and records why.
    void drop(HWND window, const char* why);
    // Sends the notification to every registered bar but one.
    void notify(WPARAM code, LPARAM lParam, HWND except = nullptr);

    std::vector<AppBar> bars_;  // in the order they registered
    HWND autoHide_[4] = {};
};

}  // namespace vorn::shell
