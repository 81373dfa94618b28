/*
 * Simulates a CD drive whose position is worked out from the given clock whenever it is needed,
 * with no timer running. A play stores its start frame, end and start time; advance turns these
 * into a frame, and stopping or reaching the end fixes it in position_. Play, stop, seek, tray and
 * volume actions are recorded as events, while inserting or removing a disc or the drive is not.
 */
#include "SimulatedCdDrive.h"

#include <algorithm>
#include <utility>

#include "../Host.h"

namespace vorn::host {

SimulatedCdDrive::SimulatedCdDrive(std::function<DWORD()> clock,
                                   std::function<void(const Event&)> record)
    : clock_(std::move(clock)), record_(std::move(record)) {}

CdClaim SimulatedCdDrive::claim() {
    if (!present_) return CdClaim::NoDrive;
    if (busy_) return CdClaim::Busy;
    ++claims_;
    return CdClaim::Granted;
}

void SimulatedCdDrive::release() {
    // A release without a claim is ignored, so the count cannot fall below zero.
    if (claims_ > 0) --claims_;
}

bool SimulatedCdDrive::readable() {
    if (!present_ || trayOpen_ || !disc_) return false;
    if (readyAt_ && tickBefore(clock_(), *readyAt_)) return false;
    readyAt_.reset();
    return true;
}

std::uint32_t SimulatedCdDrive::advance() {
    if (!playing_) return position_;
    // The cast keeps the difference right when the 32-bit clock wraps: from 0xFFFFFF00 to 0x100 is
    // 512 ms.
    std::uint64_t elapsed = static_cast<DWORD>(clock_() - playStart_);
    // Started at frame 750, 2000 ms later this is 750 + 2000 * 75 / 1000 = 900.
    std::uint64_t frame = playFrom_ + elapsed * kCdFramesPerSecond / 1000;
    if (frame >= playEnd_) {
        playing_ = false;
        position_ = playEnd_;
        return position_;
    }
    return static_cast<std::uint32_t>(frame);
}

CdDriveState SimulatedCdDrive::state() {
    CdDriveState state;
    state.trayOpen = present_ && trayOpen_;
    state.discSerial = serial_;
    if (!readable()) return state;
    state.disc = disc_;
    // Must run before playing_ is read, as it clears the flag once the end is reached.
    state.position = advance();
    state.playing = playing_;
    return state;
}

bool SimulatedCdDrive::play(std::uint32_t from, std::uint32_t to) {
    if (!readable()) return false;
    // Play runs over audio only: it cannot start on a data track and ends at the next one.
    std::uint32_t end = std::min(to, disc_->end());
    for (const CdTrack& track : disc_->tracks) {
        bool holds = from >= track.start && from < track.start + track.length;
        if (holds && !track.audio) return false;
        // With data from frame 750 on, a play from 0 to 2000 ends at 750.
        if (!track.audio && track.start > from) end = std::min(end, track.start);
    }
    if (from >= end) return false;
    playing_ = true;
    playFrom_ = from;
    playEnd_ = end;
    playStart_ = clock_();
    record_(Event("cd").add("op", "play").add("from", from).add("to", end));
    return true;
}

void SimulatedCdDrive::stop() {
    if (!playing_) return;
    // Read the position before clearing playing_, or advance would return the old one.
    position_ = advance();
    playing_ = false;
    recordOp("stop");
}

void SimulatedCdDrive::seek(std::uint32_t frame) {
    if (playing_) stop();
    position_ = frame;
    record_(Event("cd").add("op", "seek").add("frame", frame));
}

void SimulatedCdDrive::openTray() {
    if (!present_ || trayOpen_) return;
    if (playing_) stop();
    trayOpen_ = true;
    readyAt_.reset();
    recordOp("open");
}

void SimulatedCdDrive::closeTray() {
    if (!present_ || !trayOpen_) return;
    trayOpen_ = false;
    recordOp("close");
    // A disc found on closing counts as a new one: new serial, position 0 and a fresh spin-up.
    if (disc_) {
        ++serial_;
        position_ = 0;
        readyAt_ = clock_() + kSpinUpMs;
    }
}

void SimulatedCdDrive::setVolume(std::uint16_t left, std::uint16_t right) {
    left_ = left;
    right_ = right;
    record_(Event("cd").add("op", "volume").add("left", left).add("right", right));
}

void SimulatedCdDrive::setPresent(bool present) {
    if (!present) {
        playing_ = false;
        trayOpen_ = false;
        disc_.reset();
        claims_ = 0;
    }
    present_ = present;
}

void SimulatedCdDrive::insertDisc(CdDisc disc, bool ready) {
    playing_ = false;
    trayOpen_ = false;
    disc_ = std::move(disc);
    ++serial_;
    position_ = 0;
    if (ready) {
        readyAt_.reset();
    } else {
        readyAt_ = clock_() + kSpinUpMs;
    }
}

void SimulatedCdDrive::removeDisc() {
    playing_ = false;
    disc_.reset();
    readyAt_.reset();
    position_ = 0;
}

void SimulatedCdDrive::recordOp(const char* op) {
    record_(Event("cd").add("op", op));
}

}  // namespace vorn::host
