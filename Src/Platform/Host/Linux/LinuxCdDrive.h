// The CD drive on Linux. A worker thread of its own does everything that waits for the
// hardware or the sound server: opening the drive, watching the tray and the disc, reading the
// table of contents, and playing, which reads the audio digitally frame by frame and streams it
// to the sound output. The calls of CdDrive, on the window thread, only read the state the
// worker last published and queue commands for it, so the message loop never waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CdDevice.h"

namespace vorn::host {

struct LinuxCdDriveParts {
    // The drives of the machine, asked at most once a second.
    std::function<std::vector<std::string>()> probe;
    std::function<std::unique_ptr<CdDevice>(const std::string& name, CdClaim& outcome)> open;
    // Where the audio is heard; made when the drive is first used.
    std::function<std::unique_ptr<PcmSink>()> makeSink;
    // How often the worker looks at the tray and the disc.
    std::chrono::milliseconds statusPeriod{1000};
};

class LinuxCdDrive final : public CdDrive {
public:
    explicit LinuxCdDrive(LinuxCdDriveParts parts);
    // Stops the worker and waits for it.
    ~LinuxCdDrive() override;
    LinuxCdDrive(const LinuxCdDrive&) = delete;
    LinuxCdDrive& operator=(const LinuxCdDrive&) = delete;

    bool present() override;
    CdClaim claim() override;
    void release() override;
    CdDriveState state() override;
    bool play(std::uint32_t from, std::uint32_t to) override;
    void stop() override;
    void seek(std::uint32_t frame) override;
    void openTray() override;
    void closeTray() override;
    void setVolume(std::uint16_t left, std::uint16_t right) override;

private:
    struct Command {
        enum class Kind { Open, Close, Play, Stop, Seek, OpenTray, CloseTray, Volume, Quit };
        Kind kind;
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        std::uint16_t left = 0;
        std::uint16_t right = 0;
        std::shared_ptr<CdDevice> device;  // the drive claim opened
    };
    struct Playing {
        std::unique_ptr<CdSampleSource> source;
        std::uint32_t from = 0;
        std::uint32_t end = 0;
        std::uint32_t read = 0;  // frames read from the disc
        // The frame read last, and how much of it the sink has taken.
        std::vector<std::int16_t> buffer = std::vector<std::int16_t>(kCdFrameSamples);
        std::size_t offset = kCdFrameSamples;
    };

    void send(Command command);
    // On the worker.
    void run();
    bool handle(Command& command);
    void refreshStatus();
    void startPlaying(std::uint32_t from, std::uint32_t end);
    void playSome();
    void stopPlaying(bool published);
    std::uint32_t heardFrame();
    // Publishes the worker's view unless a command newer than those handled is waiting.
    void queue(Command command);
    void wakeWorker();
    void publish(const std::function<void(CdDriveState&)>& change);

    LinuxCdDriveParts parts_;
    std::string probed_;  // the first drive, "" for none
    std::chrono::steady_clock::time_point probedAt_{};
    bool probedOnce_ = false;

    std::mutex mutex_;  // guards the members below
    std::condition_variable wake_;
    std::deque<Command> commands_;
    std::uint64_t sent_ = 0;     // commands queued
    std::uint64_t handled_ = 0;  // commands the worker has carried out
    CdDriveState state_;
    std::uint16_t left_ = 0xFFFF;
    std::uint16_t right_ = 0xFFFF;
    int claims_ = 0;
    std::unique_ptr<PcmSink> sink_;  // made once, by the first claim
    std::thread worker_;

    // The worker's own.
    std::shared_ptr<CdDevice> device_;
    std::optional<Playing> playing_;
    bool haveDisc_ = false;
    std::chrono::steady_clock::time_point nextStatus_{};
};

}  // namespace vorn::host
