/*
 * Implements the parts of a host that need no display: the tick count, playing a sound and ending
 * the session, the last two each leaving an event in the transcript.
 */
#include "DesktopHost.h"

#include <time.h>

#include <cstdint>
#include <stdexcept>

#include "../../Api/Kernel.h"
#include "LoginManager.h"

namespace vorn::host {

DesktopHost::DesktopHost(const DesktopHostOptions& options)
    : recordSessionEnd_(options.recordSessionEnd) {
    if (!options.transcriptPath.empty() && !transcript_.open(options.transcriptPath)) {
        throw std::runtime_error("cannot write the transcript " + options.transcriptPath);
    }
}

DWORD monotonicTickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000 +
              static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
    // Keeps the low 32 bits, so the count starts again at 0 after 2^32 ms, about 49.7 days.
    // Differences taken in unsigned DWORD arithmetic stay right across the wrap.
    return static_cast<DWORD>(ms);  // wraps as GetTickCount does
}

bool DesktopHost::playSound(const SoundClip& clip) {
    // Recorded before playing, so the transcript holds the sound even when the output fails.
    record(Event("sound").add("file", clip.source).add("ms", clip.lengthMs()));
    return sound_.play(clip);
}

DWORD DesktopHost::endSession(UINT flags) {
    Event event("exitwindows");
    event.add("flags", static_cast<std::int64_t>(flags));
    if (recordSessionEnd_) {
        record(event.add("request", "recorded"));
        return ERROR_SUCCESS;
    }
    DWORD result = requestSessionEnd(flags);
    // Written only after the call has returned, because the event carries its result.
    record(event.add("request", "logind").add("result", static_cast<std::int64_t>(result)));
    return result;
}

}  // namespace vorn::host
