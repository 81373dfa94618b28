/*
 * Measures each track as the distance to the next track's start, or to the lead-out for the last,
 * and gives up the whole disc at the first bad entry.
 */
#include "CdToc.h"

namespace vorn::host {

std::optional<CdDisc> discFromToc(const std::vector<TocEntry>& entries, std::int32_t leadOut) {
    if (entries.empty() || entries.size() > 99) return std::nullopt;
    CdDisc disc;
    for (size_t i = 0; i < entries.size(); ++i) {
        std::int32_t start = entries[i].lsn;
        std::int32_t next = i + 1 < entries.size() ? entries[i + 1].lsn : leadOut;
        // Also refuses equal starts, so the unsigned length below is at least 1.
        if (start < 0 || next <= start) return std::nullopt;
        auto length = static_cast<std::uint32_t>(next - start);
        // The last audio track before a data session ends where that session's gap begins.
        bool beforeData = i + 1 < entries.size() && entries[i].audio && !entries[i + 1].audio;
        // Audio at 0 before data at 211400 gets 200000 frames; a track no longer than the gap
        // stays whole, since subtracting would give zero or wrap.
        if (beforeData && length > kSessionGapFrames) length -= kSessionGapFrames;
        disc.tracks.push_back(CdTrack{.start = static_cast<std::uint32_t>(start),
                                      .length = length,
                                      .audio = entries[i].audio});
    }
    return disc;
}

}  // namespace vorn::host
