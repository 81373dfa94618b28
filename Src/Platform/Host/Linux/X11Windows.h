// One X window for each of our top-level windows, kept in step with the layer: made at the
// first present, show or reservation, mapped while visible, moved as it moves. Every X window
// is undecorated (the layer draws its frames) and stands where the layer puts it. An appbar's
// window is an EWMH dock with struts; a captionless unowned popup a splash screen, which never
// takes the focus; a window with an owner or a modal frame is a dialog, transient for its owner.
// Each has its input context from the moment it exists.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Desktop.h"
#include "../Host.h"
#include "X11Display.h"
#include "X11InputMethod.h"
#include "X11Screens.h"
#include "X11Surface.h"

namespace vorn::host {

class X11Windows {
public:
    X11Windows(X11Display& display, const X11Screens& screens, X11InputMethod& inputMethod)
        : display_(display), screens_(screens), inputMethod_(inputMethod) {}

    void changed(WindowChange change, const TopLevelWindow& window);
    void present(HWND hwnd, const PixelView& pixels, const RECT& dirty);
    void expose(Window xid, const RECT& area);
    // The strip an appbar holds, as struts on its X window; nothing to take them away.
    void setStrut(HWND hwnd, const std::optional<DockStrip>& strip);
    // The primary monitor moved on the X screen: our windows keep their screen coordinates.
    void screenMoved();

    // The layer's window behind an X window of ours, or nullptr.
    HWND handleOf(Window xid) const;
    bool ours(Window xid) const { return handleOf(xid) != nullptr; }
    // Our X window for a handle, or 0.
    Window xidOf(HWND hwnd) const;

private:
    struct TopLevel {
        HWND hwnd = nullptr;
        HWND owner = nullptr;
        RECT rect{};
        std::string className;
        std::string title;
        DWORD style = 0;
        DWORD exStyle = 0;
        Window xid = 0;
        bool mapped = false;
        bool above = false;
        bool dock = false;  // the type the X window was mapped with
        std::optional<DockStrip> strut;
        std::unique_ptr<X11Surface> surface;
    };

    TopLevel* find(HWND hwnd);
    TopLevel& remember(const TopLevelWindow& window);
    Window ensureWindow(TopLevel& top);
    void setTitle(const TopLevel& top);
    void describe(TopLevel& top);
    void writeStruts(const TopLevel& top);
    void placeOnScreen(TopLevel& top);
    void showOrHide(TopLevel& top);
    void keepAbove(TopLevel& top);
    void destroy(HWND hwnd);

    X11Display& display_;
    const X11Screens& screens_;
    X11InputMethod& inputMethod_;
    std::vector<std::unique_ptr<TopLevel>> windows_;
};

}  // namespace vorn::host
