// PlaySoundA for sound files. The host starts a clip and returns; this side decides what to play
// and keeps the tick at which the process's last sound ends, which SND_NOSTOP asks about.
#include "PlaySound.h"

#include <cstdint>
#include <optional>
#include <string>

#include "../Api/MMSystem.h"
#include "../Host/Host.h"
#include "../Kernel/DosPath.h"
#include "DefaultSound.h"
#include "WaveDecoder.h"

namespace vorn::media {

namespace {

// The process's sound in progress, on the host's clock.
class SoundState {
public:
    bool playing(DWORD now) const { return endTick_ && host::tickBefore(now, *endTick_); }
    void started(DWORD now, DWORD lengthMs) { endTick_ = now + lengthMs; }
    void stopped() { endTick_.reset(); }

private:
    std::optional<DWORD> endTick_;
};

SoundState& soundState() {
    static SoundState state;
    return state;
}

std::optional<host::SoundClip> loadNamed(LPCSTR name) {
    std::optional<std::string> path = kernel::toLinuxPath(name);
    if (!path || path->empty()) {
        return std::nullopt;
    }
    return decodeSoundFile(*path);
}

bool supported(DWORD flags) {
    // SND_RESOURCE includes the SND_MEMORY bit; neither has a source here, and nothing repeats a
    // clip. Without a registry there are no aliases: only a name that is also a file name works.
    if ((flags & (SND_MEMORY | SND_LOOP)) != 0) {
        return false;
    }
    return (flags & SND_ALIAS) == 0 || (flags & SND_FILENAME) != 0;
}

}  // namespace

void resetSoundsForTests() {
    soundState().stopped();
}

}  // namespace vorn::media

BOOL WINAPI PlaySoundA(LPCSTR sound, HMODULE, DWORD flags) {
    using namespace vorn;
    media::SoundState& state = media::soundState();
    host::Host& host = host::current();
    if (sound == nullptr || (flags & SND_PURGE) != 0) {
        // FIXME: the host has no way to cut a clip short yet; only the process stops waiting.
        state.stopped();
        return TRUE;
    }
    if (!media::supported(flags)) {
        return FALSE;
    }
    if ((flags & SND_NOSTOP) != 0 && state.playing(host.tickCount())) {
        return FALSE;
    }
    // Without SND_ALIAS or SND_FILENAME Windows looks for an alias first and falls back to the
    // file; with no aliases that is the file.
    std::optional<host::SoundClip> clip = media::loadNamed(sound);
    if (!clip) {
        if ((flags & SND_NODEFAULT) != 0) {
            return FALSE;
        }
        clip = media::defaultSound();
    }
    if (!host.playSound(*clip)) {
        state.stopped();
        return FALSE;
    }
    // FIXME: SND_SYNC returns at once, like SND_ASYNC; the process only counts as busy for the
    // clip's length. Blocking here would stop the headless clock, which moves only while the
    // message loop waits; a real-clock host should wait out the length before returning.
    state.started(host.tickCount(), clip->lengthMs());
    return TRUE;
}
