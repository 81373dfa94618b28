// Sound through the desktop's sound server (PulseAudio, or PipeWire speaking its protocol).
#pragma once

#include <chrono>
#include <memory>

#include "../SoundClip.h"

namespace vorn::host {

// A thread of libpulse's own writes the samples, so play returns as soon as the server has
// taken the stream. One clip at a time: a new clip cuts the one still playing short, as a new
// PlaySound does on Windows. The connection is made at the first play and again after it is
// lost; when no server answers within the timeout, play returns false and nothing is heard.
class PulseSoundOutput : public SoundOutput {
public:
    explicit PulseSoundOutput(std::chrono::milliseconds timeout = std::chrono::milliseconds(500));
    ~PulseSoundOutput() override;
    PulseSoundOutput(const PulseSoundOutput&) = delete;
    PulseSoundOutput& operator=(const PulseSoundOutput&) = delete;

    bool play(const SoundClip& clip) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vorn::host
