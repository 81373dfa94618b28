/*
 * Runs the host's event loop on one thread of control. waitForEvents() has readEvents() sleep and
 * dispatch, which lets the seat and the windows fill input_; then it adds due key repeats and
 * screen changes, and delivers the queue to the sink last. The sink is thus called outside
 * libwayland's dispatch and may itself wait for events again.
 */
#include "WaylandHostImpl.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vorn::host {

WaylandHost::WaylandHost(std::unique_ptr<WaylandDisplay> display, const WaylandHostOptions& options)
    : DesktopHost(options.desktop),
      display_(std::move(display)),
      screens_(*display_),
      windows_(*display_, screens_, input_),
      desktop_(screens_, windows_),
      seat_(*display_, windows_, input_, screens_),
      clipboard_(*display_, seat_),
      launchShell_(*display_, seat_) {
    // The outputs' descriptions and the seat's devices come in answer to the binds.
    display_->roundtrip();
    // The scale is known only after the round trip above; a scale of 2 gives 192 dots per inch.
    screens_.setHostScale(screens_.primaryScale());
    dpi_ = kDesignDpi * screens_.hostScale();
    SIZE size = screenSize();
    record(Event("start")
               .add("host", "wayland")
               .add("width", size.cx)
               .add("height", size.cy)
               .add("dpi", dpi_));
}

void WaylandHost::readEvents(std::optional<DWORD> deadline, int externalFd) {
    wl_display* d = display_->get();
    while (wl_display_prepare_read(d) != 0) wl_display_dispatch_pending(d);
    // Sent before the sleep, or the compositor might never see the requests whose answers we wait
    // for.
    display_->flush();
    std::optional<DWORD> wake = deadline;
    if (std::optional<DWORD> repeat = seat_.nextRepeat()) {
        wake = wake && tickBefore(*wake, *repeat) ? *wake : *repeat;
    }
    int timeout = -1;
    // A wake time already past gives no wait: wake 1000 at tick 1040 is -40, raised to 0. Without
    // one, -1 waits for as long as it takes.
    if (wake) timeout = std::max(static_cast<std::int32_t>(*wake - tickCount()), 0);
    // The dispatch above may have queued input, which must not wait for the next event.
    if (!input_.empty()) timeout = 0;
    pollfd fds[2] = {{wl_display_get_fd(d), POLLIN, 0}, {externalFd, POLLIN, 0}};
    int ready = poll(fds, externalFd >= 0 ? 2 : 1, timeout);
    if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
        if (wl_display_read_events(d) < 0) display_->endIfLost();
    } else {
        // A successful prepare must be followed by either a read or a cancel; this covers a
        // timeout, a failed poll and a wake by externalFd alone.
        wl_display_cancel_read(d);
    }
    if (wl_display_dispatch_pending(d) < 0) display_->endIfLost();
    display_->endIfLost();
}

bool WaylandHost::waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) {
    readEvents(deadline, externalFd);
    seat_.repeatIfDue(tickCount());
    windows_.refresh();
    if (screens_.takeChange()) {
        // The windows adapt to the new screen before the sink is told of it.
        windows_.screenMoved();
        input_.push(waylandinput::Screen{});
    }
    display_->flush();
    input_.deliver(sink);
    // Handling the input may have made new requests, which go out now.
    display_->flush();
    return true;
}

std::unique_ptr<Host> createWaylandHost(const WaylandHostOptions& options, std::string& error,
                                        WaylandRefusal& refusal) {
    std::unique_ptr<WaylandDisplay> display = WaylandDisplay::connect(options.display, error);
    if (!display) {
        refusal = WaylandRefusal::NoCompositor;
        return nullptr;
    }
    if (display->globals().layerShell == nullptr) {
        refusal = WaylandRefusal::NoLayerShell;
        error = "the Wayland compositor offers no layer shell, which docks need";
        return nullptr;
    }
    try {
        refusal = WaylandRefusal::None;
        return std::make_unique<WaylandHost>(std::move(display), options);
    } catch (const std::runtime_error& failure) {
        refusal = WaylandRefusal::Failed;
        error = failure.what();
        return nullptr;
    }
}

}  // namespace vorn::host
