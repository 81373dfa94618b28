// The CD audio device's time formats: frames of the disc to MSF (minutes, seconds and frames
// from the start of the disc, the two seconds before track 1 included), TMSF (a track and the
// time into it) and milliseconds, and back.
#pragma once

#include <cstdint>
#include <optional>

#include "../Api/Types.h"
#include "../Host/CdDrive.h"

namespace vorn::media {

// A length in frames as MSF, counting from zero.
DWORD msfOfLength(std::uint32_t frames);
std::uint32_t lengthOfMsf(DWORD msf);
// Whether seconds and frames are in range (below 60 and 75).
bool validMsf(DWORD msf);

// A frame of the disc as an MSF address, and an MSF address as a frame (none before the disc).
DWORD msfOfFrame(std::uint32_t frame);
std::optional<std::uint32_t> frameOfMsf(DWORD msf);

// The track number (from 1) a frame lies in: the last that starts at or before it; the disc's
// end belongs to the last track. 0 for an empty disc.
int trackOfFrame(const host::CdDisc& disc, std::uint32_t frame);
DWORD tmsfOfFrame(const host::CdDisc& disc, std::uint32_t frame);
// None for a track the disc has not got or a time past the track's end.
std::optional<std::uint32_t> frameOfTmsf(const host::CdDisc& disc, DWORD tmsf);

// Milliseconds of a length in frames (rounded down), and frames of milliseconds.
DWORD msOfLength(std::uint32_t frames);
std::uint32_t lengthOfMs(DWORD ms);

}  // namespace vorn::media
