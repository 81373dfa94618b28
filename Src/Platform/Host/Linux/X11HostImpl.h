// The Linux desktop host: our top-level windows as X windows under an EWMH window manager, X
// input handed to the layer, the monotonic clock, and sound through the desktop's sound server.
// Start reading at waitForEvents; X11Events.cpp turns each X event into the layer's input.
#pragma once

#include <memory>

#include "../Host.h"
#include "DesktopHost.h"
#include "X11Clipboard.h"
#include "X11Desktop.h"
#include "X11Display.h"
#include "X11Host.h"
#include "X11InputMethod.h"
#include "X11Keys.h"
#include "X11Pointer.h"
#include "X11Screens.h"
#include "X11Settings.h"
#include "X11Startup.h"
#include "X11Windows.h"

namespace vorn::host {

class X11Host : public DesktopHost {
public:
    X11Host(std::unique_ptr<X11Display> display, const X11HostOptions& options);

    std::string_view name() const override { return "x11"; }
    ScreenMetrics screenMetrics() override { return screens_.metrics(); }
    // Read once at the start: a change of Xft.dpi reaches programs started after it.
    int dotsPerInch() const override { return dpi_; }
    Desktop& desktop() override { return desktop_; }
    bool waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) override;
    void windowChanged(WindowChange change, const TopLevelWindow& window) override {
        windows_.changed(change, window);
    }
    void present(HWND window, const PixelView& pixels, const RECT& dirty) override {
        windows_.present(window, pixels, dirty);
    }
    void cursorChanged(HCURSOR cursor) override { pointer_.cursorChanged(cursor); }
    void captureChanged(HWND captured) override { pointer_.captureChanged(captured); }
    void setClipboardText(std::optional<std::string> utf8) override {
        clipboard_.set(std::move(utf8));
    }
    std::optional<std::string> clipboardText() override { return clipboard_.text(); }
    bool clipboardIsOurs() override { return clipboard_.owned(); }
    DesktopShell& shell() override { return launchShell_; }
    UINT caretBlinkTime() override { return settings_.caretBlinkTime(); }

    // Hands one X event to the layer (X11Events.cpp).
    void dispatch(XEvent& event, InputSink& sink);

private:
    // Whether the X focus is now on one of our windows.
    bool focusIsOurs();
    void activeWindowChanged(InputSink& sink);
    // RandR's change of the screen: the metrics, the desktop's strips and work area, then the
    // windows and the appbars are told.
    void randrChanged(XEvent& event, InputSink& sink);
    // A key went down or up: its virtual key with the text the layout and input method made.
    void keyChanged(XKeyEvent& event, InputSink& sink);

    std::unique_ptr<X11Display> display_;
    X11InputMethod inputMethod_;
    X11Settings settings_;
    X11Screens screens_;
    X11Windows windows_;
    X11Desktop desktop_;
    X11Pointer pointer_;
    X11Clipboard clipboard_;
    X11LaunchShell launchShell_;
    int dpi_;
    Window activeWindow_ = None;  // _NET_ACTIVE_WINDOW as last read
    PressedKeys pressedKeys_;
};

}  // namespace vorn::host
