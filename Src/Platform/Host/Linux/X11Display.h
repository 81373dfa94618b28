// The connection to the X server: the display, the atoms we speak, property helpers, and errors
// that are reported instead of ending the process (other clients' windows vanish at any time).
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <string>
#include <vector>

namespace vorn::host {

struct X11Atoms {
    Atom wmProtocols;
    Atom wmDeleteWindow;
    Atom motifWmHints;
    Atom netWmName;
    Atom utf8String;
    Atom netWmWindowType;
    Atom netWmWindowTypeDock;
    Atom netWmWindowTypeDialog;
    Atom netWmWindowTypeNormal;
    Atom netWmWindowTypeSplash;
    Atom netWmUserTime;
    Atom netWmState;
    Atom netWmStateAbove;
    Atom netWmStateSkipTaskbar;
    Atom netWmStateSkipPager;
    Atom netWmStateModal;
    Atom netWmStateFullscreen;
    Atom netWmDesktop;
    Atom netWmStrut;
    Atom netWmStrutPartial;
    Atom netWmPid;
    Atom netWorkarea;
    Atom netClientList;
    Atom netClientListStacking;
    Atom netActiveWindow;
};

class X11Display {
public:
    // Nothing and the reason when the display cannot be used.
    static std::unique_ptr<X11Display> open(const char* name, std::string& error);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* get() const { return display_; }
    Window root() const { return root_; }
    Visual* visual() const { return visual_; }
    int depth() const { return depth_; }
    int width() const;
    int height() const;
    const X11Atoms& atoms() const { return atoms_; }
    // The desktop's dots per inch when the connection was made (DesktopDpi.h).
    int dotsPerInch() const;
    bool hasShm() const { return shm_; }

    // A 32-bit property as Xlib hands it over (one long per item); empty when absent.
    std::vector<long> property(Window window, Atom name, Atom type) const;
    void setProperty(Window window, Atom name, Atom type, const std::vector<long>& items);

    // The server has gone; no Xlib call may be made any more.
    static bool lost();

    // Errors since the last call, after a round trip that lets the server report them.
    bool syncFailed();

private:
    X11Display() = default;

    Display* display_ = nullptr;
    Window root_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    bool shm_ = false;
    X11Atoms atoms_{};
};

}  // namespace vorn::host
