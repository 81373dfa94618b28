/*
 * Disc positions and lengths are counted in frames, and these functions translate them to and from
 * MCI's packed DWORDs and milliseconds. Lengths count from zero, while MSF addresses include the
 * lead-in, so the address functions shift by it and reuse the length functions. TMSF picks a track
 * first, then treats the time into it as a length. Addresses that fail a check come back as
 * nullopt.
 */
#include "CdTime.h"

#include "../Api/MMSystem.h"

namespace vorn::media {

using host::kCdFramesPerSecond;
using host::kCdLeadInFrames;

DWORD msfOfLength(std::uint32_t frames) {
    std::uint32_t seconds = frames / kCdFramesPerSecond;
    std::uint32_t minutes = seconds / 60;
    // MSF has a byte for the minutes; a disc holds under 100.
    if (minutes > 0xFF) minutes = 0xFF;
    return MCI_MAKE_MSF(minutes, seconds % 60, frames % kCdFramesPerSecond);
}

std::uint32_t lengthOfMsf(DWORD msf) {
    return (MCI_MSF_MINUTE(msf) * 60u + MCI_MSF_SECOND(msf)) * kCdFramesPerSecond +
           MCI_MSF_FRAME(msf);
}

bool validMsf(DWORD msf) {
    return MCI_MSF_SECOND(msf) < 60 && MCI_MSF_FRAME(msf) < kCdFramesPerSecond &&
           (msf & 0xFF000000u) == 0;
}

DWORD msfOfFrame(std::uint32_t frame) {
    return msfOfLength(frame + kCdLeadInFrames);
}

std::optional<std::uint32_t> frameOfMsf(DWORD msf) {
    if (!validMsf(msf)) return std::nullopt;
    std::uint32_t frames = lengthOfMsf(msf);
    // An address before 00:02:00 lies in the lead-in, and the unsigned subtraction would wrap for
    // it.
    if (frames < kCdLeadInFrames) return std::nullopt;
    return frames - kCdLeadInFrames;
}

int trackOfFrame(const host::CdDisc& disc, std::uint32_t frame) {
    int track = 0;
    for (size_t i = 0; i < disc.tracks.size(); ++i) {
        // The last match wins, so the tracks must be in order of their start. The first matches
        // whatever its start, so a frame before it counts as track 1.
        if (disc.tracks[i].start <= frame || i == 0) track = static_cast<int>(i) + 1;
    }
    return track;
}

DWORD tmsfOfFrame(const host::CdDisc& disc, std::uint32_t frame) {
    int track = trackOfFrame(disc, frame);
    if (track == 0) return 0;
    std::uint32_t start = disc.tracks[static_cast<size_t>(track) - 1].start;
    DWORD into = msfOfLength(frame > start ? frame - start : 0);
    return MCI_MAKE_TMSF(track, MCI_MSF_MINUTE(into), MCI_MSF_SECOND(into), MCI_MSF_FRAME(into));
}

std::optional<std::uint32_t> frameOfTmsf(const host::CdDisc& disc, DWORD tmsf) {
    int track = MCI_TMSF_TRACK(tmsf);
    if (track < 1 || static_cast<size_t>(track) > disc.tracks.size()) return std::nullopt;
    if (MCI_TMSF_SECOND(tmsf) >= 60 || MCI_TMSF_FRAME(tmsf) >= kCdFramesPerSecond) {
        return std::nullopt;
    }
    const host::CdTrack& t = disc.tracks[static_cast<size_t>(track) - 1];
    std::uint32_t into = lengthOfMsf(
        MCI_MAKE_MSF(MCI_TMSF_MINUTE(tmsf), MCI_TMSF_SECOND(tmsf), MCI_TMSF_FRAME(tmsf)));
    if (into > t.length) return std::nullopt;
    return t.start + into;
}

DWORD msOfLength(std::uint32_t frames) {
    return static_cast<DWORD>(static_cast<std::uint64_t>(frames) * 1000 / kCdFramesPerSecond);
}

// Both directions round down, so a round trip can lose a frame: 1 frame is 13 ms, and 13 * 75 /
// 1000 gives 0.
std::uint32_t lengthOfMs(DWORD ms) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms) * kCdFramesPerSecond / 1000);
}

}  // namespace vorn::media
