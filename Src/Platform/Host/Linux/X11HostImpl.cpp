/*
 * Builds the host over one X connection and runs its event wait. createX11Host opens the display
 * and turns a failure into an error text, the constructor hands that display to the parts and
 * records the start, and waitForEvents sleeps in poll, then drains the queue through the input
 * method into dispatch.
 */
#include "X11HostImpl.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vorn::host {

// The parts are built from *display_, and windows_ from screens_ and inputMethod_ too; the order
// of the members in the class decides this, not the order of this list.
X11Host::X11Host(std::unique_ptr<X11Display> display, const X11HostOptions& options)
    : DesktopHost({options.transcriptPath, options.recordSessionEnd}),
      display_(std::move(display)),
      inputMethod_(*display_),
      settings_(*display_),
      screens_(*display_),
      windows_(*display_, screens_, inputMethod_),
      desktop_(*display_, screens_, windows_),
      pointer_(*display_, windows_),
      clipboard_(*display_),
      launchShell_(*display_),
      dpi_(display_->dotsPerInch()) {
    record(Event("start")
               .add("host", "x11")
               .add("width", display_->width())
               .add("height", display_->height())
               .add("dpi", dpi_));
    desktop_.scan();
}

bool X11Host::waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) {
    Display* d = display_->get();
    // Xlib may already hold events it read with a reply; poll would not see those.
    if (XPending(d) == 0) {
        int timeout = -1;
        if (deadline) {
            // The signed cast carries over the tick counter's wrap: deadline 5 at tick 0xFFFFFFFB
            // gives 10 ms. A deadline already past turns negative, becomes 0 and skips the poll.
            timeout = std::max(static_cast<std::int32_t>(*deadline - tickCount()), 0);
        }
        pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {externalFd, POLLIN, 0}};
        if (timeout != 0) {
            poll(fds, externalFd >= 0 ? 2 : 1, timeout);
        }
    }
    while (XPending(d) > 0) {
        XEvent event;
        XNextEvent(d, &event);
        // The input method sees every event first and keeps what it takes.
        if (!inputMethod_.filter(event)) dispatch(event, sink);
    }
    XFlush(d);
    return true;
}

std::unique_ptr<Host> createX11Host(const X11HostOptions& options, std::string& error) {
    std::unique_ptr<X11Display> display =
        X11Display::open(options.display.empty() ? nullptr : options.display.c_str(), error);
    if (!display) {
        return nullptr;
    }
    try {
        return std::make_unique<X11Host>(std::move(display), options);
    } catch (const std::runtime_error& failure) {
        error = failure.what();
        return nullptr;
    }
}

}  // namespace vorn::host
