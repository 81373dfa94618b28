// The Wayland desktop host: our top-level windows as surfaces of a compositor that offers the
// layer shell (the appbars as layer surfaces with exclusive zones, the rest as xdg toplevels),
// the seat's input handed to the layer, and everything else of a Linux desktop shared with the
// X11 host (DesktopHost). Start reading at waitForEvents.
#pragma once

#include <memory>

#include "DesktopHost.h"
#include "WaylandClipboard.h"
#include "WaylandDesktop.h"
#include "WaylandDisplay.h"
#include "WaylandHost.h"
#include "WaylandInput.h"
#include "WaylandLaunch.h"
#include "WaylandScreens.h"
#include "WaylandSeat.h"
#include "WaylandWindows.h"

namespace vorn::host {

class WaylandHost : public DesktopHost {
public:
    WaylandHost(std::unique_ptr<WaylandDisplay> display, const WaylandHostOptions& options);

    std::string_view name() const override { return "wayland"; }
    ScreenMetrics screenMetrics() override { return screens_.metrics(); }
    // The primary output's scale at the start, as many times 96 dots per inch.
    int dotsPerInch() const override { return dpi_; }
    Desktop& desktop() override { return desktop_; }
    bool waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) override;
    void windowChanged(WindowChange change, const TopLevelWindow& window) override {
        windows_.changed(change, window);
    }
    void present(HWND window, const PixelView& pixels, const RECT& dirty) override {
        windows_.present(window, pixels, dirty);
    }
    void cursorChanged(HCURSOR cursor) override { seat_.cursorChanged(cursor); }
    // The pointer's input stays with the surface a button went down on until it comes up, by
    // the protocol itself; there is no other grab to take.
    void captureChanged(HWND) override {}
    void setClipboardText(std::optional<std::string> utf8) override {
        clipboard_.set(std::move(utf8));
    }
    std::optional<std::string> clipboardText() override { return clipboard_.text(); }
    bool clipboardIsOurs() override { return clipboard_.owned(); }
    DesktopShell& shell() override { return launchShell_; }

private:
    // Reads and dispatches what the compositor sent, waiting until the deadline for it.
    void readEvents(std::optional<DWORD> deadline, int externalFd);

    std::unique_ptr<WaylandDisplay> display_;
    WaylandInputQueue input_;
    WaylandScreens screens_;
    WaylandWindows windows_;
    WaylandDesktop desktop_;
    WaylandSeat seat_;
    WaylandClipboard clipboard_;
    WaylandLaunchShell launchShell_;
    int dpi_ = kDesignDpi;
};

}  // namespace vorn::host
