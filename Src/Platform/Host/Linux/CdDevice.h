// What the Linux CD drive's worker needs of the hardware (a drive through libcdio, or in tests
// a disc image or a fake) and of the sound output. Every call here may block: only the worker
// makes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "../CdDrive.h"

namespace vorn::host {

// One frame of CD audio: 588 stereo samples of 16 bits at 44100 Hz.
inline constexpr std::size_t kCdFrameSamples = 1176;
inline constexpr int kCdSampleRate = 44100;
inline constexpr int kCdChannels = 2;

enum class CdMediaStatus { NoDisc, TrayOpen, NotReady, Ready, Gone };

// Audio frames one after another from where it was opened.
class CdSampleSource {
public:
    virtual ~CdSampleSource() = default;
    // Fills kCdFrameSamples samples; false when the disc cannot be read there.
    virtual bool read(std::int16_t* samples) = 0;
};

class CdDevice {
public:
    virtual ~CdDevice() = default;
    virtual CdMediaStatus status() = 0;
    // Whether the disc changed since the last call (a disc swapped between two looks).
    virtual bool mediaChanged() = 0;
    virtual std::optional<CdDisc> readToc() = 0;
    virtual std::unique_ptr<CdSampleSource> audioFrom(std::uint32_t frame) = 0;
    virtual void eject() = 0;
    virtual void closeTray() = 0;
};

// Where the audio is heard: CD audio at 44100 Hz in two channels.
class PcmSink {
public:
    virtual ~PcmSink() = default;
    // A new stream at the volume (0 to 0xFFFF a channel); false when nothing can be heard.
    virtual bool start(std::uint16_t left, std::uint16_t right) = 0;
    // Hands over samples (whole stereo pairs), waiting until the output takes them; returns how
    // many it took, fewer when interrupted or when the stream failed (then broken()).
    virtual std::size_t write(const std::int16_t* samples, std::size_t count) = 0;
    virtual bool broken() = 0;
    // Waits until everything written has been heard; false when interrupted or failed.
    virtual bool drain() = 0;
    // Frames (of 1/44100 s) heard of those written since start.
    virtual std::uint64_t heard() = 0;
    // Drops the stream at once: nothing more is heard.
    virtual void stop() = 0;
    virtual void setVolume(std::uint16_t left, std::uint16_t right) = 0;
    // From any thread: a waiting write or drain returns false, and so does the next one until
    // clearInterrupt.
    virtual void interrupt() = 0;
    virtual void clearInterrupt() = 0;
};

}  // namespace vorn::host
