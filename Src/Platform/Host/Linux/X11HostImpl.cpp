#include "X11HostImpl.h"

#include "../../Api/Kernel.h"
#include "LoginManager.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace vorn::host {

X11Host::X11Host(std::unique_ptr<X11Display> display, const X11HostOptions& options)
    : display_(std::move(display)),
      inputMethod_(*display_),
      settings_(*display_),
      screens_(*display_),
      windows_(*display_, screens_, inputMethod_),
      desktop_(*display_, screens_, windows_),
      pointer_(*display_, windows_),
      clipboard_(*display_),
      launchShell_(*display_),
      recordSessionEnd_(options.recordSessionEnd),
      dpi_(display_->dotsPerInch()) {
    if (!options.transcriptPath.empty() && !transcript_.open(options.transcriptPath)) {
        throw std::runtime_error("cannot write the transcript " + options.transcriptPath);
    }
    record(Event("start")
               .add("host", "x11")
               .add("width", display_->width())
               .add("height", display_->height())
               .add("dpi", dpi_));
    desktop_.scan();
}

DWORD X11Host::tickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
              static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
    return static_cast<DWORD>(ms);  // wraps as GetTickCount does
}

bool X11Host::playSound(const SoundClip& clip) {
    record(Event("sound").add("file", clip.source).add("ms", clip.lengthMs()));
    return sound_.play(clip);
}

DWORD X11Host::endSession(UINT flags) {
    Event event("exitwindows");
    event.add("flags", static_cast<std::int64_t>(flags));
    if (recordSessionEnd_) {
        record(event.add("request", "recorded"));
        return ERROR_SUCCESS;
    }
    DWORD result = requestSessionEnd(flags);
    record(event.add("request", "logind").add("result", static_cast<std::int64_t>(result)));
    return result;
}

bool X11Host::waitForEvents(std::optional<DWORD> deadline, int externalFd, InputSink& sink) {
    Display* d = display_->get();
    // Xlib may already hold events it read with a reply; poll would not see those.
    if (XPending(d) == 0) {
        int timeout = -1;
        if (deadline) {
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
