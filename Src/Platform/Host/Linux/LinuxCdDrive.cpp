/*
 * Plays and watches a CD on a worker thread, steered by a queue of commands. The calls of the
 * window thread change state_ at once where they can and queue a command under the same lock; the
 * worker takes the queue in order, looks at the drive when a status check is due, then plays a
 * little and starts over. The counters sent_ and handled_ keep the worker's older view from
 * replacing what a newer command has set. A claim has to come first: it makes the sink and hands
 * the opened device to the worker, and play needs the disc the worker then finds.
 */
#include "LinuxCdDrive.h"

#include <algorithm>
#include <utility>

namespace vorn::host {

namespace {

constexpr std::uint64_t kSamplesPerFrame = kCdFrameSamples / kCdChannels;  // 588

// Where play of [from, to) ends: at the disc's end or the first data track after from; 0 when
// it cannot start there.
std::uint32_t playEnd(const CdDisc& disc, std::uint32_t from, std::uint32_t to) {
    // With audio in frames 0 to 19999 and a data track from 20000, play of [1000, 30000) ends at
    // 20000, while a start at 20000 or later in that track gives 0. A valid end is greater than
    // from, so 0 is free to mean failure.
    std::uint32_t end = std::min(to, disc.end());
    for (const CdTrack& track : disc.tracks) {
        bool holds = from >= track.start && from < track.start + track.length;
        if (holds && !track.audio) return 0;
        if (!track.audio && track.start > from) end = std::min(end, track.start);
    }
    return from < end ? end : 0;
}

}  // namespace

LinuxCdDrive::LinuxCdDrive(LinuxCdDriveParts parts) : parts_(std::move(parts)) {}

LinuxCdDrive::~LinuxCdDrive() {
    // queue starts a worker when there is none, so without this check Quit would start a thread
    // just to end it.
    if (!worker_.joinable()) return;
    send(Command{.kind = Command::Kind::Quit});
    worker_.join();
}

bool LinuxCdDrive::present() {
    auto now = std::chrono::steady_clock::now();
    // The first call probes whatever the clock says. Later ones answer from probed_ for a second,
    // so a drive plugged in or removed may be noticed that much later.
    if (!probedOnce_ || now - probedAt_ >= std::chrono::seconds(1)) {
        std::vector<std::string> drives =
            parts_.probe ? parts_.probe() : std::vector<std::string>{};
        probed_ = drives.empty() ? std::string() : drives.front();
        probedAt_ = now;
        probedOnce_ = true;
    }
    return !probed_.empty();
}

CdClaim LinuxCdDrive::claim() {
    if (!present()) return CdClaim::NoDrive;
    {
        std::lock_guard lock(mutex_);
        // Further claims share the device already open and only raise the count; each needs its
        // own release.
        if (claims_ > 0) {
            ++claims_;
            return CdClaim::Granted;
        }
    }
    // The open itself does not wait: it only asks the driver for the device.
    CdClaim outcome = CdClaim::NoDrive;
    std::unique_ptr<CdDevice> device = parts_.open(probed_, outcome);
    // A grant without a device counts as no drive, so Granted always means there is one to hand
    // over.
    if (!device) return outcome == CdClaim::Granted ? CdClaim::NoDrive : outcome;
    {
        std::lock_guard lock(mutex_);
        ++claims_;
        // Everything but the serial starts afresh. Keeping it lets the next disc read get a new
        // number; until that table is read there is no disc and play returns false.
        state_ = CdDriveState{.discSerial = state_.discSerial};
        if (!sink_) sink_ = parts_.makeSink();
    }
    send(Command{.kind = Command::Kind::Open, .device = std::move(device)});
    return CdClaim::Granted;
}

void LinuxCdDrive::release() {
    {
        std::lock_guard lock(mutex_);
        // Only the release that brings the count from 1 to 0 closes the drive; one without a claim
        // is ignored and cannot make the count negative.
        if (claims_ == 0 || --claims_ > 0) return;
        state_.playing = false;
    }
    send(Command{.kind = Command::Kind::Close});
}

CdDriveState LinuxCdDrive::state() {
    std::lock_guard lock(mutex_);
    return state_;
}

bool LinuxCdDrive::play(std::uint32_t from, std::uint32_t to) {
    std::uint32_t end = 0;
    {
        std::lock_guard lock(mutex_);
        // A refused play changes no state and queues nothing, so whatever is playing goes on.
        if (!state_.disc || (end = playEnd(*state_.disc, from, to)) == 0) return false;
        state_.playing = true;
        state_.position = from;
        queue(Command{.kind = Command::Kind::Play, .from = from, .to = end});
    }
    wakeWorker();
    return true;
}

void LinuxCdDrive::stop() {
    {
        std::lock_guard lock(mutex_);
        state_.playing = false;
        queue(Command{.kind = Command::Kind::Stop});
    }
    wakeWorker();
}

void LinuxCdDrive::seek(std::uint32_t frame) {
    {
        std::lock_guard lock(mutex_);
        state_.playing = false;
        state_.position = frame;
        queue(Command{.kind = Command::Kind::Seek, .from = frame});
    }
    wakeWorker();
}

void LinuxCdDrive::openTray() {
    {
        std::lock_guard lock(mutex_);
        state_.playing = false;
        // Reported before the drive has moved; the status check that follows the command replaces
        // it with what the drive says.
        state_.trayOpen = true;
        state_.disc.reset();
        queue(Command{.kind = Command::Kind::OpenTray});
    }
    wakeWorker();
}

void LinuxCdDrive::closeTray() {
    send(Command{.kind = Command::Kind::CloseTray});
}

void LinuxCdDrive::setVolume(std::uint16_t left, std::uint16_t right) {
    {
        std::lock_guard lock(mutex_);
        left_ = left;
        right_ = right;
    }
    send(Command{.kind = Command::Kind::Volume, .left = left, .right = right});
}

void LinuxCdDrive::send(Command command) {
    {
        std::lock_guard lock(mutex_);
        queue(std::move(command));
    }
    wakeWorker();
}

// Under the lock, with the state the command sets: the worker publishes nothing over it until
// it has taken the command.
void LinuxCdDrive::queue(Command command) {
    commands_.push_back(std::move(command));
    ++sent_;
    // The first command starts the worker. The caller still holds the mutex, so run waits at its
    // first lock until the command is in place.
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
}

void LinuxCdDrive::wakeWorker() {
    wake_.notify_one();
    // A worker waiting for the sound server to take samples comes round to the command.
    if (sink_) sink_->interrupt();
}

void LinuxCdDrive::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // While playing there is no wait here: the loop goes straight on to feed the sink. When
        // idle with a device it wakes for the next status check, and without one only for a
        // command.
        if (commands_.empty() && !playing_) {
            if (device_) {
                wake_.wait_until(lock, nextStatus_, [this] { return !commands_.empty(); });
            } else {
                wake_.wait(lock, [this] { return !commands_.empty(); });
            }
        }
        // Cleared in the same locked step that takes the queue. A command queued later raises its
        // interrupt after this, so that one is not lost.
        if (sink_) sink_->clearInterrupt();
        std::deque<Command> taken;
        taken.swap(commands_);
        // Commands, status checks and playing run unlocked, so a slow drive does not hold up the
        // window thread's calls.
        lock.unlock();
        for (Command& command : taken) {
            {
                std::lock_guard count(mutex_);
                // Counted before it is handled, so that the last command in the queue can publish
                // its own result: publish needs handled_ to equal sent_.
                ++handled_;
            }
            if (!handle(command)) return;
        }
        if (device_ && std::chrono::steady_clock::now() >= nextStatus_) {
            refreshStatus();
            nextStatus_ = std::chrono::steady_clock::now() + parts_.statusPeriod;
        }
        if (playing_) playSome();
        lock.lock();
    }
}

bool LinuxCdDrive::handle(Command& command) {
    using K = Command::Kind;
    switch (command.kind) {
        case K::Open:
            stopPlaying(false);
            device_ = std::move(command.device);
            haveDisc_ = false;
            // Makes the status check due in this same round of run, which reads the disc's table
            // without waiting a whole period.
            nextStatus_ = std::chrono::steady_clock::now();
            break;
        case K::Close:
            stopPlaying(false);
            device_.reset();
            haveDisc_ = false;
            break;
        case K::Play: startPlaying(command.from, command.to); break;
        case K::Stop: stopPlaying(true); break;
        case K::Seek:
            stopPlaying(false);
            publish([&](CdDriveState& state) { state.position = command.from; });
            break;
        case K::OpenTray:
            stopPlaying(true);
            if (device_) device_->eject();
            haveDisc_ = false;
            nextStatus_ = std::chrono::steady_clock::now();
            break;
        case K::CloseTray:
            if (device_) device_->closeTray();
            nextStatus_ = std::chrono::steady_clock::now();
            break;
        case K::Volume:
            // When nothing plays the command can be dropped: setVolume has stored the levels, and
            // startPlaying reads them.
            if (playing_) sink_->setVolume(command.left, command.right);
            break;
        case K::Quit: stopPlaying(false); return false;
    }
    return true;
}

void LinuxCdDrive::refreshStatus() {
    CdMediaStatus status = device_->status();
    bool changed = device_->mediaChanged();
    if (status != CdMediaStatus::Ready) {
        stopPlaying(false);
        haveDisc_ = false;
        std::lock_guard lock(mutex_);
        state_.trayOpen = status == CdMediaStatus::TrayOpen;
        state_.disc.reset();
        state_.playing = false;
        return;
    }
    // A table that could not be read leaves haveDisc_ false, so the next check tries again.
    if (haveDisc_ && !changed) return;
    // A disc just put in (or swapped since the last look): its table, from the start.
    stopPlaying(false);
    std::optional<CdDisc> disc = device_->readToc();
    haveDisc_ = disc.has_value();
    std::lock_guard lock(mutex_);
    state_.trayOpen = false;
    state_.playing = false;
    state_.disc = disc;
    if (disc) {
        // Rises with each table read, so a swapped disc can be told from the one before even if
        // their tracks are alike.
        ++state_.discSerial;
        state_.position = disc->tracks.front().start;
    }
}

void LinuxCdDrive::startPlaying(std::uint32_t from, std::uint32_t end) {
    stopPlaying(false);
    std::unique_ptr<CdSampleSource> source = device_ ? device_->audioFrom(from) : nullptr;
    std::uint16_t left = 0, right = 0;
    {
        std::lock_guard lock(mutex_);
        left = left_;
        right = right_;
    }
    if (!source || !sink_->start(left, right)) {
        // Nothing to read or nowhere to be heard: the drive stands where play was to start.
        publish([&](CdDriveState& state) {
            state.playing = false;
            state.position = from;
        });
        return;
    }
    playing_ = Playing{.source = std::move(source), .from = from, .end = end};
}

void LinuxCdDrive::playSome() {
    Playing& p = *playing_;
    // The offset begins at the buffer's size, so the first round reads a frame at once.
    if (p.offset == p.buffer.size()) {
        if (p.from + p.read == p.end) {
            // After an interrupted drain playing_ is kept. Once the command is handled, a play
            // still running, as after a volume change, comes back here and drains again.
            if (!sink_->drain() && !sink_->broken()) return;  // a command came
            std::uint32_t end = p.end;
            stopPlaying(false);
            publish([&](CdDriveState& state) {
                state.playing = false;
                state.position = end;
            });
            return;
        }
        if (!p.source->read(p.buffer.data())) {
            stopPlaying(true);  // the disc cannot be read any further
            return;
        }
        ++p.read;
        p.offset = 0;
    }
    // The sink may take only part of the frame; the offset keeps the place and the next round
    // offers the rest.
    p.offset += sink_->write(p.buffer.data() + p.offset, p.buffer.size() - p.offset);
    if (p.offset < p.buffer.size() && sink_->broken()) {
        stopPlaying(true);
        return;
    }
    std::uint32_t heard = heardFrame();
    publish([&](CdDriveState& state) {
        state.playing = true;
        state.position = heard;
    });
}

std::uint32_t LinuxCdDrive::heardFrame() {
    const Playing& p = *playing_;
    // The sink counts samples per channel: with play from frame 1000, 58800 heard are 100 frames,
    // so the position is 1100. The position follows what is heard, not what has been read ahead,
    // and does not pass the end.
    std::uint64_t frames = sink_->heard() / kSamplesPerFrame;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(p.from + frames, p.end));
}

void LinuxCdDrive::stopPlaying(bool published) {
    if (!playing_) return;
    // Taken while the sink still runs and playing_ still exists, since heardFrame needs both.
    std::uint32_t heard = heardFrame();
    // Published first, so that once the output has gone the state says where it stopped.
    if (published) {
        publish([&](CdDriveState& state) {
            state.playing = false;
            state.position = heard;
        });
    }
    sink_->stop();
    playing_.reset();
}

void LinuxCdDrive::publish(const std::function<void(CdDriveState&)>& change) {
    std::lock_guard lock(mutex_);
    // If a seek is queued while the worker handles a play, sent_ is one ahead and the change is
    // dropped, so the position set by seek stands.
    if (handled_ == sent_) change(state_);
}

}  // namespace vorn::host
