// The desktop around our windows: the screen, the system's taskbar, the strips that other
// programs' docks hold, full-screen windows, and the strips our own appbars reserve. The appbar
// manager (Shell) negotiates against it; the X11 host turns our reservations into struts.
#pragma once

#include <vector>

#include "../Api/Types.h"

namespace vorn::host {

// A strip held at one screen edge. Edges are the shell's codes: ABE_LEFT 0, ABE_TOP 1,
// ABE_RIGHT 2, ABE_BOTTOM 3.
struct DockStrip {
    UINT edge = 0;
    RECT rect{};  // screen coordinates
    // The two pixels an autohiding bar keeps at its edge while its window slides away.
    bool autoHide = false;
};

struct Taskbar {
    DockStrip strip;
    bool autoHide = false;  // an autohiding taskbar holds no strip
    bool alwaysOnTop = true;
};

class Desktop {
public:
    virtual ~Desktop() = default;

    virtual RECT screenRect() = 0;
    virtual Taskbar taskbar() = 0;
    // Strips of other programs' docks, in the order they docked. They are not ours to move.
    virtual std::vector<DockStrip> foreignStrips() = 0;
    virtual bool fullScreenWindowOpen() = 0;

    // Publishes the strip our appbar window holds, replacing its previous one; release gives
    // it back. Unknown windows are ignored by release.
    virtual void reserve(HWND window, const DockStrip& strip) = 0;
    virtual void release(HWND window) = 0;

    // The screen minus the taskbar (unless it autohides), the foreign strips and ours.
    virtual RECT workArea() = 0;
};

// What changed on the desktop outside our process.
enum class DesktopChange {
    Strips,        // the taskbar or a foreign dock moved, came or went
    TaskbarState,  // the taskbar's autohide or always-on-top setting
    FullScreenOpened,
    FullScreenClosed,
    Screen,  // the monitors or their sizes: the screen metrics and the work area
};

// Told by the host about changes to the desktop. One per process (the appbar manager), kept
// across hosts, so that a host installed later still reaches it.
class DesktopListener {
public:
    virtual void desktopChanged(DesktopChange change) = 0;

protected:
    ~DesktopListener() = default;
};

void setDesktopListener(DesktopListener* listener);
// Called by a host after the change has taken effect.
void notifyDesktopChanged(DesktopChange change);

}  // namespace vorn::host
