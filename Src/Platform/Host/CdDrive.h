// The machine's CD drive as a host has it: the tray, the disc's table of contents and the
// playing of its audio. Every call returns at once with what is known now; a drive that must
// wait for its hardware does so on a thread of its own and reports the outcome in later states.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::host {

// Audio CDs count in frames (sectors) of 1/75 s; addresses count from the start of the first
// track's program area (logical sector 0, which MSF addressing calls 00:02:00).
inline constexpr std::uint32_t kCdFramesPerSecond = 75;
inline constexpr std::uint32_t kCdLeadInFrames = 150;  // the two seconds before sector 0

struct CdTrack {
    std::uint32_t start = 0;   // first frame
    std::uint32_t length = 0;  // in frames, up to the next track or the lead-out
    bool audio = true;
};

// The table of contents; tracks[0] is track 1.
struct CdDisc {
    std::vector<CdTrack> tracks;

    std::uint32_t end() const {
        return tracks.empty() ? 0 : tracks.back().start + tracks.back().length;
    }
    bool operator==(const CdDisc&) const = default;
};

inline bool operator==(const CdTrack& a, const CdTrack& b) {
    return a.start == b.start && a.length == b.length && a.audio == b.audio;
}

// What the drive says now.
struct CdDriveState {
    bool trayOpen = false;
    // The disc loaded and read; none while there is no disc, the tray is open or the drive is
    // still reading a disc just put in.
    std::optional<CdDisc> disc;
    bool playing = false;
    // While playing, the frame being heard; otherwise where play stopped or the head was sent.
    std::uint32_t position = 0;
    // Counts the discs loaded, so that a change of disc shows even between two looks.
    std::uint32_t discSerial = 0;
};

enum class CdClaim { Granted, Busy, NoDrive };

class CdDrive {
public:
    virtual ~CdDrive() = default;

    // Whether the machine has a drive at all. Cheap: asked at every rebuild of the tool box.
    virtual bool present() = 0;
    // The drive's name, as the aux device describes it.
    virtual std::string name() { return "CD Audio"; }
    // A program of ours starts using the drive (shared with others) or stops. Busy: another
    // program holds it for itself alone.
    virtual CdClaim claim() = 0;
    virtual void release() = 0;

    virtual CdDriveState state() = 0;
    // Plays the frames [from, to) of the disc's audio; false when there is no disc to play or the
    // range starts on a data track. Play stops by itself at the range's end or at a data track.
    virtual bool play(std::uint32_t from, std::uint32_t to) = 0;
    // Stops playing; the position stays where the music stopped.
    virtual void stop() = 0;
    // Stops and puts the head at a frame.
    virtual void seek(std::uint32_t frame) = 0;
    virtual void openTray() = 0;
    virtual void closeTray() = 0;

    // The volume of what the drive plays, 0 to 0xFFFF for each channel.
    virtual void setVolume(std::uint16_t left, std::uint16_t right) = 0;
};

// The drive of the machine the program runs on (Linux: the first drive libcdio finds).
CdDrive& machineCdDrive();

}  // namespace vorn::host
