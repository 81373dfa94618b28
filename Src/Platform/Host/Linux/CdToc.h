// A disc's table of contents as libcdio reads it, turned into the drive's tracks.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "../CdDrive.h"

namespace vorn::host {

struct TocEntry {
    std::int32_t lsn = 0;  // the track's first logical sector
    bool audio = true;
};

// Frames between the sessions of an Enhanced CD: the audio session's lead-out and the data
// session's lead-in, which belong to no track.
inline constexpr std::uint32_t kSessionGapFrames = 11400;

// Tracks in disc order ending at the lead-out; none for a table that cannot be (no track, a
// sector before the disc, tracks out of order, more than 99).
std::optional<CdDisc> discFromToc(const std::vector<TocEntry>& entries, std::int32_t leadOut);

}  // namespace vorn::host
