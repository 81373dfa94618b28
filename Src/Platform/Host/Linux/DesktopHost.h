// What every host on a Linux desktop shares, whatever shows its windows: the monotonic clock,
// sound through the desktop's sound server, the end of the session through the login manager
// (or only recorded, for test runs on a display) and the transcript. The display hosts (X11,
// Wayland) add the screen, the windows, input and the clipboard.
#pragma once

#include <string>

#include "../Host.h"
#include "../TranscriptFile.h"
#include "PulseSoundOutput.h"

namespace vorn::host {

// CLOCK_MONOTONIC in milliseconds, wrapping as GetTickCount does.
DWORD monotonicTickCount();

// The settings a desktop host is made with.
struct DesktopHostOptions {
    std::string transcriptPath;  // "" for none
    // Only record a shutdown or restart instead of asking the login manager (test runs).
    bool recordSessionEnd = false;
};

class DesktopHost : public Host {
public:
    DWORD tickCount() override { return monotonicTickCount(); }
    // The clock is real: a frame takes its own time.
    void frameElapsed() override {}
    // A desktop session ends with the display, never because input ran out.
    bool endsProcessWhenIdle() const override { return false; }
    bool playSound(const SoundClip& clip) override;
    void record(const Event& event) override { transcript_.write(event); }
    DWORD endSession(UINT flags) override;

protected:
    // Throws std::runtime_error when the transcript cannot be written.
    explicit DesktopHost(const DesktopHostOptions& options);

private:
    PulseSoundOutput sound_;
    TranscriptFile transcript_;
    bool recordSessionEnd_;
};

}  // namespace vorn::host
