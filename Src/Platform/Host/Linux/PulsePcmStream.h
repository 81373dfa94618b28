// The CD drive's sound: one playback stream of CD audio over the shared connection, fed by the
// drive's worker, which waits here while the server's buffer is full. The volume is the stream's
// own, so that it sets the CD's loudness alone.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>

#include "CdDevice.h"

namespace vorn::host {

class PulsePcmStream final : public PcmSink {
public:
    explicit PulsePcmStream(std::chrono::milliseconds timeout = std::chrono::milliseconds(500));
    ~PulsePcmStream() override;
    PulsePcmStream(const PulsePcmStream&) = delete;
    PulsePcmStream& operator=(const PulsePcmStream&) = delete;

    bool start(std::uint16_t left, std::uint16_t right) override;
    std::size_t write(const std::int16_t* samples, std::size_t count) override;
    bool broken() override;
    bool drain() override;
    std::uint64_t heard() override;
    void stop() override;
    void setVolume(std::uint16_t left, std::uint16_t right) override;
    void interrupt() override;
    void clearInterrupt() override { interrupted_ = false; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::atomic<bool> interrupted_{false};
};

}  // namespace vorn::host
