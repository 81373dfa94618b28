// The cdaudio device. Positions go to the drive as frames; each open converts them from and to
// its own time format (MSF by default, TMSF, milliseconds). The commands return at once: play
// starts the drive and comes back, as without MCI_WAIT.
#include "CdAudioDevice.h"

#include <algorithm>
#include <map>
#include <optional>

#include "../Host/Host.h"
#include "CdTime.h"

namespace vorn::media {

namespace {

// What one open keeps for itself. The drive and its position are common to all opens.
struct Open {
    DWORD timeFormat = MCI_FORMAT_MSF;
    bool shareable = false;
};

struct Devices {
    std::map<MCIDEVICEID, Open> opens;
    // The id for the next open; 0 is never given out.
    MCIDEVICEID next = 1;
};

Devices& devices() {
    static Devices table;
    return table;
}

host::CdDrive& drive() {
    return host::current().cdDrive();
}

// The disc, or the error of a drive that has none to offer.
MCIERROR discOrError(const host::CdDriveState& state, const host::CdDisc** disc) {
    // A missing drive is told apart from an empty one, so it is tested first. On success the disc
    // points into the caller's state, which must outlive its use.
    if (!drive().present()) return MCIERR_HARDWARE;
    if (!state.disc) return MCIERR_DEVICE_NOT_READY;
    *disc = &*state.disc;
    return 0;
}

// A position in the open's time format as a frame of the disc.
std::optional<std::uint32_t> frameOf(const Open& open, const host::CdDisc& disc, DWORD value) {
    switch (open.timeFormat) {
        case MCI_FORMAT_TMSF: return frameOfTmsf(disc, value);
        case MCI_FORMAT_MILLISECONDS: {
            // Milliseconds count from the start of the lead-in, the drive's frames from its end. A
            // time within the lead-in therefore has no frame, and subtracting anyway would wrap
            // round.
            std::uint32_t frames = lengthOfMs(value);
            if (frames < host::kCdLeadInFrames) return std::nullopt;
            return frames - host::kCdLeadInFrames;
        }
        default: return frameOfMsf(value);
    }
}

// The way back from frameOf: milliseconds get the lead-in added again.
DWORD positionOf(const Open& open, const host::CdDisc& disc, std::uint32_t frame) {
    switch (open.timeFormat) {
        case MCI_FORMAT_TMSF: return tmsfOfFrame(disc, frame);
        case MCI_FORMAT_MILLISECONDS: return msOfLength(frame + host::kCdLeadInFrames);
        default: return msfOfFrame(frame);
    }
}

// Lengths are MSF in both MSF and TMSF.
DWORD lengthOf(const Open& open, std::uint32_t frames) {
    // A length has no starting point, so no lead-in is added, unlike in positionOf.
    return open.timeFormat == MCI_FORMAT_MILLISECONDS ? msOfLength(frames) : msfOfLength(frames);
}

// The track a status item names; 0 when it is not on the disc.
const host::CdTrack* trackOf(const host::CdDisc& disc, DWORD number) {
    // Tracks count from 1: on a disc of 12, number 12 is tracks[11], while 0 and 13 give null.
    if (number < 1 || number > disc.tracks.size()) return nullptr;
    return &disc.tracks[number - 1];
}

MCIERROR mode(const host::CdDriveState& state, DWORD_PTR* result) {
    // Having no drive or no disc is an answer here, not an error. The open tray is tested before
    // the disc, so it is reported as open rather than as not ready.
    if (!drive().present()) {
        *result = MCI_MODE_NOT_READY;
    } else if (state.trayOpen) {
        *result = MCI_MODE_OPEN;
    } else if (!state.disc) {
        *result = MCI_MODE_NOT_READY;
    } else {
        *result = state.playing ? MCI_MODE_PLAY : MCI_MODE_STOP;
    }
    return 0;
}

MCIERROR statusOfDisc(const Open& open, DWORD_PTR flags, MCI_STATUS_PARMS& params,
                      const host::CdDriveState& state) {
    const host::CdDisc* disc = nullptr;
    if (MCIERROR error = discOrError(state, &disc)) return error;
    const host::CdTrack* track = nullptr;
    // Looked up before the item is known, so a wrong track number fails even for items that make
    // no use of it.
    if ((flags & MCI_TRACK) != 0 && (track = trackOf(*disc, params.dwTrack)) == nullptr) {
        return MCIERR_OUTOFRANGE;
    }
    switch (params.dwItem) {
        case MCI_STATUS_NUMBER_OF_TRACKS: params.dwReturn = disc->tracks.size(); return 0;
        case MCI_STATUS_CURRENT_TRACK:
            params.dwReturn = static_cast<DWORD>(trackOfFrame(*disc, state.position));
            return 0;
        case MCI_STATUS_POSITION: {
            std::uint32_t frame = state.position;
            // A named track wins over the start flag, and without either the drive's present
            // position is given.
            if (track != nullptr) {
                frame = track->start;
            } else if ((flags & MCI_STATUS_START) != 0) {
                frame = disc->tracks.front().start;
            }
            params.dwReturn = positionOf(open, *disc, frame);
            return 0;
        }
        case MCI_STATUS_LENGTH:
            // The whole disc runs from the first track's start to the end: a start of 32 and an
            // end of 45032 make 45000 frames.
            params.dwReturn = lengthOf(
                open, track != nullptr ? track->length : disc->end() - disc->tracks.front().start);
            return 0;
        case MCI_CDA_STATUS_TYPE_TRACK:
            if (track == nullptr) return MCIERR_MISSING_PARAMETER;
            params.dwReturn = track->audio ? MCI_CDA_TRACK_AUDIO : MCI_CDA_TRACK_OTHER;
            return 0;
        default: return MCIERR_UNSUPPORTED_FUNCTION;
    }
}

MCIERROR status(const Open& open, DWORD_PTR flags, DWORD_PTR address) {
    auto* params = reinterpret_cast<MCI_STATUS_PARMS*>(address);
    if (params == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
    if ((flags & MCI_STATUS_ITEM) == 0) return MCIERR_MISSING_PARAMETER;
    // One snapshot serves the whole query, so disc, position and mode belong to the same moment.
    host::CdDriveState state = drive().state();
    // These items work without a disc; the others go to statusOfDisc, which demands one.
    switch (params->dwItem) {
        case MCI_STATUS_MODE: return mode(state, &params->dwReturn);
        case MCI_STATUS_MEDIA_PRESENT:
        case MCI_STATUS_READY: params->dwReturn = state.disc ? TRUE : FALSE; return 0;
        case MCI_STATUS_TIME_FORMAT: params->dwReturn = open.timeFormat; return 0;
        default: return statusOfDisc(open, flags, *params, state);
    }
}

MCIERROR set(Open& open, DWORD_PTR flags, DWORD_PTR address) {
    const auto* params = reinterpret_cast<const MCI_SET_PARMS*>(address);
    if ((flags & MCI_SET_DOOR_OPEN) != 0 && (flags & MCI_SET_DOOR_CLOSED) != 0) {
        return MCIERR_FLAGS_NOT_COMPATIBLE;
    }
    if ((flags & MCI_SET_AUDIO) != 0) return MCIERR_UNSUPPORTED_FUNCTION;
    if ((flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED | MCI_SET_TIME_FORMAT)) == 0) {
        return MCIERR_MISSING_PARAMETER;
    }
    // Only the time format reads the parameter block, so the door commands may come without one.
    if ((flags & MCI_SET_TIME_FORMAT) != 0) {
        if (params == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
        DWORD format = params->dwTimeFormat;
        if (format != MCI_FORMAT_MSF && format != MCI_FORMAT_TMSF &&
            format != MCI_FORMAT_MILLISECONDS) {
            return MCIERR_BAD_TIME_FORMAT;
        }
        open.timeFormat = format;
    }
    if (!drive().present() && (flags & (MCI_SET_DOOR_OPEN | MCI_SET_DOOR_CLOSED)) != 0) {
        return MCIERR_HARDWARE;
    }
    if ((flags & MCI_SET_DOOR_OPEN) != 0) drive().openTray();
    if ((flags & MCI_SET_DOOR_CLOSED) != 0) drive().closeTray();
    return 0;
}

MCIERROR play(const Open& open, DWORD_PTR flags, DWORD_PTR address) {
    const auto* params = reinterpret_cast<const MCI_PLAY_PARMS*>(address);
    if ((flags & (MCI_FROM | MCI_TO)) != 0 && params == nullptr) {
        return MCIERR_NULL_PARAMETER_BLOCK;
    }
    host::CdDriveState state = drive().state();
    const host::CdDisc* disc = nullptr;
    if (MCIERROR error = discOrError(state, &disc)) return error;
    // Without flags, play goes from the present position to the end of the disc; each flag
    // replaces one bound.
    std::optional<std::uint32_t> from = state.position, to = disc->end();
    if ((flags & MCI_FROM) != 0) from = frameOf(open, *disc, params->dwFrom);
    if ((flags & MCI_TO) != 0) to = frameOf(open, *disc, params->dwTo);
    // The empty values are tested first, which makes the comparisons after them valid. A bound
    // equal to the disc's end is allowed.
    if (!from || !to || *from > disc->end() || *to > disc->end() || *from > *to) {
        return MCIERR_OUTOFRANGE;
    }
    // An empty range plays nothing but still moves the drive: from 3000 to 3000 becomes a seek to
    // 3000.
    if (*from == *to) {
        drive().seek(*from);
        return 0;
    }
    return drive().play(*from, *to) ? 0 : MCIERR_HARDWARE;
}

MCIERROR seek(const Open& open, DWORD_PTR flags, DWORD_PTR address) {
    const auto* params = reinterpret_cast<const MCI_SEEK_PARMS*>(address);
    DWORD_PTR targets = flags & (MCI_TO | MCI_SEEK_TO_START | MCI_SEEK_TO_END);
    if (targets == 0) return MCIERR_MISSING_PARAMETER;
    // Clearing the lowest set bit leaves something only when two or more targets were given:
    // binary 101 & 100 is 100, but 100 & 011 is 0.
    if ((targets & (targets - 1)) != 0) return MCIERR_FLAGS_NOT_COMPATIBLE;
    if ((flags & MCI_TO) != 0 && params == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
    host::CdDriveState state = drive().state();
    const host::CdDisc* disc = nullptr;
    if (MCIERROR error = discOrError(state, &disc)) return error;
    // The start of the first track serves MCI_SEEK_TO_START; the other two targets overwrite it.
    std::optional<std::uint32_t> frame = disc->tracks.front().start;
    if ((flags & MCI_SEEK_TO_END) != 0) frame = disc->end();
    if ((flags & MCI_TO) != 0) frame = frameOf(open, *disc, params->dwTo);
    if (!frame || *frame > disc->end()) return MCIERR_OUTOFRANGE;
    drive().seek(*frame);
    return 0;
}

MCIERROR stop() {
    host::CdDriveState state = drive().state();
    const host::CdDisc* disc = nullptr;
    if (MCIERROR error = discOrError(state, &disc)) return error;
    drive().stop();
    return 0;
}

MCIERROR close(MCIDEVICEID id) {
    devices().opens.erase(id);
    // The drive is claimed once for all opens, so only the last close gives it back.
    if (devices().opens.empty()) drive().release();
    return 0;
}

}  // namespace

MCIERROR openCdAudio(DWORD_PTR flags, MCI_OPEN_PARMSA* params) {
    Devices& table = devices();
    bool shareable = (flags & MCI_OPEN_SHAREABLE) != 0;
    // One open without sharing keeps every other open out, and is kept out by any.
    for (const auto& [id, open] : table.opens) {
        // A shareable open beside a shareable one passes; if either is not shareable, the new one
        // is refused.
        if (!shareable || !open.shareable) return MCIERR_MUST_USE_SHAREABLE;
    }
    // Only the first open claims the drive, and it does so before the table changes, so a refused
    // claim leaves no entry behind.
    if (table.opens.empty()) {
        switch (drive().claim()) {
            case host::CdClaim::Granted: break;
            case host::CdClaim::Busy: return MCIERR_MUST_USE_SHAREABLE;
            case host::CdClaim::NoDrive: return MCIERR_INVALID_DEVICE_NAME;
        }
    }
    MCIDEVICEID id = table.next++;
    // Steps over 0 when the counter wraps.
    if (table.next == 0) table.next = 1;
    table.opens[id] = Open{.shareable = shareable};
    // Written without a test, so the caller must pass a parameter block.
    params->wDeviceID = id;
    return 0;
}

MCIERROR cdAudioCommand(MCIDEVICEID id, UINT message, DWORD_PTR flags, DWORD_PTR params) {
    auto found = devices().opens.find(id);
    if (found == devices().opens.end()) return MCIERR_INVALID_DEVICE_ID;
    Open& open = found->second;
    switch (message) {
        // Erases the entry that open refers to, so the reference must not be used after this call.
        case MCI_CLOSE: return close(id);
        case MCI_STATUS: return status(open, flags, params);
        case MCI_SET: return set(open, flags, params);
        case MCI_PLAY: return play(open, flags, params);
        case MCI_SEEK: return seek(open, flags, params);
        // The drive has no pause of its own: a paused disc is a stopped one.
        case MCI_STOP:
        case MCI_PAUSE: return stop();
        default: return MCIERR_UNRECOGNIZED_COMMAND;
    }
}

void resetCdAudioForTests() {
    // Gives the drive back while the table still shows that it was claimed; afterwards ids start
    // from 1 again.
    if (!devices().opens.empty()) drive().release();
    devices() = Devices();
}

}  // namespace vorn::media
