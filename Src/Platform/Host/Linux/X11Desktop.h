// The desktop as an EWMH window manager shows it: the root window is the screen, other
// clients' struts are the foreign docks, other clients in _NET_WM_STATE_FULLSCREEN are the
// full-screen windows, and our appbars' strips become struts on their X windows. There is no
// taskbar of its own on X: a panel is one more client with struts. The work area lies on the
// primary monitor, as on Windows.
#pragma once

#include <utility>
#include <vector>

#include "../Desktop.h"
#include "X11Display.h"
#include "X11Screens.h"
#include "X11Windows.h"

namespace vorn::host {

class X11Desktop : public Desktop {
public:
    X11Desktop(X11Display& display, const X11Screens& screens, X11Windows& windows);

    // The whole X screen.
    RECT screenRect() override;
    Taskbar taskbar() override;
    std::vector<DockStrip> foreignStrips() override { return foreign_; }
    bool fullScreenWindowOpen() override { return fullScreen_; }
    void reserve(HWND window, const DockStrip& strip) override;
    void release(HWND window) override;
    // The primary monitor less every strut on it, ours included, as the window manager
    // computes _NET_WORKAREA; the property itself lags our own reservations by a round trip.
    RECT workArea() override;

    // A property of the root window changed: reads the other clients again and returns what
    // changed, to be told to the desktop listener.
    std::vector<DesktopChange> rootChanged(Atom property);
    // The desktop as it stands at start, with no one told.
    void scan();
    // The screen changed: other clients' struts may mean other strips now, and ours are
    // measured again from the new edges. True when the other clients' strips changed.
    bool screenChanged();

private:
    std::vector<Window> otherClients();
    std::vector<DockStrip> readStrips(const std::vector<Window>& clients);
    bool readFullScreen(const std::vector<Window>& clients);

    X11Display& display_;
    const X11Screens& screens_;
    X11Windows& windows_;
    std::vector<DockStrip> foreign_;
    bool fullScreen_ = false;
    std::vector<std::pair<HWND, DockStrip>> ours_;
};

}  // namespace vorn::host
