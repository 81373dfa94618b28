// mciSendCommandA: MCI_OPEN finds the device by its type, every other command goes to the open
// device its id names. The one device type is "cdaudio".
#include <cctype>
#include <string_view>

#include "../Api/MMSystem.h"
#include "CdAudioDevice.h"

namespace {

bool isCdAudio(DWORD_PTR flags, const MCI_OPEN_PARMSA& params) {
    if ((flags & MCI_OPEN_TYPE_ID) != 0) {
        return LOWORD(reinterpret_cast<DWORD_PTR>(params.lpstrDeviceType)) == MCI_DEVTYPE_CD_AUDIO;
    }
    if (params.lpstrDeviceType == nullptr) return false;
    std::string_view type(params.lpstrDeviceType);
    std::string_view expected("cdaudio");
    if (type.size() != expected.size()) return false;
    for (size_t i = 0; i < type.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(type[i])) != expected[i]) return false;
    }
    return true;
}

MCIERROR open(DWORD_PTR flags, DWORD_PTR address) {
    auto* params = reinterpret_cast<MCI_OPEN_PARMSA*>(address);
    if (params == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
    if ((flags & (MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID)) == 0) return MCIERR_DEVICE_TYPE_REQUIRED;
    // FIXME: elements (a drive letter for cdaudio) and aliases are not supported; the one drive
    // is the machine's first.
    if ((flags & (MCI_OPEN_ELEMENT | MCI_OPEN_ELEMENT_ID | MCI_OPEN_ALIAS)) != 0) {
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    if (!isCdAudio(flags, *params)) return MCIERR_INVALID_DEVICE_NAME;
    return vorn::media::openCdAudio(flags, params);
}

}  // namespace

MCIERROR WINAPI mciSendCommandA(MCIDEVICEID id, UINT message, DWORD_PTR flags, DWORD_PTR params) {
    // FIXME: no MM_MCINOTIFY is ever posted, and play cannot wait for its end: a command asking
    // for either is refused. Waiting would stop the message loop for the length of the music.
    if ((flags & MCI_NOTIFY) != 0 || (message == MCI_PLAY && (flags & MCI_WAIT) != 0)) {
        return MCIERR_UNSUPPORTED_FUNCTION;
    }
    if (message == MCI_OPEN) return open(flags, params);
    return vorn::media::cdAudioCommand(id, message, flags, params);
}
