// A decoded sound, ready for an output: 16-bit interleaved samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "../Api/Types.h"

namespace vorn::host {

struct SoundClip {
    std::string source;  // the file it was read from; "" for the system's default sound
    int channels = 1;
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;

    // How long it plays, rounded up to whole milliseconds.
    DWORD lengthMs() const {
        if (channels <= 0 || sampleRate <= 0) {
            return 0;
        }
        std::uint64_t frames = samples.size() / static_cast<std::uint64_t>(channels);
        return static_cast<DWORD>((frames * 1000 + static_cast<std::uint64_t>(sampleRate) - 1) /
                                  static_cast<std::uint64_t>(sampleRate));
    }
};

// Where clips are heard. Starts a clip and returns at once; false when nothing can be played
// (no sound server).
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual bool play(const SoundClip& clip) = 0;
};

}  // namespace vorn::host
