// The auxiliary audio devices: one, of CD audio technology, while the machine has a CD drive;
// its volume is that of what the drive plays. The volume is the process's, full at start.
#include <algorithm>
#include <cstring>
#include <string>

#include "../Api/MMSystem.h"
#include "../Host/Host.h"
#include "AuxVolume.h"

namespace vorn::media {

namespace {

DWORD& volume() {
    static DWORD value = 0xFFFFFFFF;
    return value;
}

bool validDevice(UINT_PTR id) {
    return id < auxGetNumDevs();
}

}  // namespace

void resetAuxVolumeForTests() {
    volume() = 0xFFFFFFFF;
}

}  // namespace vorn::media

UINT WINAPI auxGetNumDevs() {
    return vorn::host::current().cdDrive().present() ? 1 : 0;
}

MMRESULT WINAPI auxGetDevCapsA(UINT_PTR id, LPAUXCAPSA caps, UINT size) {
    if (!vorn::media::validDevice(id)) return MMSYSERR_BADDEVICEID;
    if (caps == nullptr) return MMSYSERR_INVALPARAM;
    AUXCAPSA full{};
    full.wMid = 1;
    full.vDriverVersion = 0x0100;
    std::string name = vorn::host::current().cdDrive().name();
    std::memcpy(full.szPname, name.c_str(), std::min<size_t>(name.size(), MAXPNAMELEN - 1));
    full.wTechnology = AUXCAPS_CDAUDIO;
    full.dwSupport = AUXCAPS_VOLUME | AUXCAPS_LRVOLUME;
    std::memcpy(caps, &full, std::min<size_t>(size, sizeof full));
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI auxGetVolume(UINT id, LPDWORD value) {
    if (!vorn::media::validDevice(id)) return MMSYSERR_BADDEVICEID;
    if (value == nullptr) return MMSYSERR_INVALPARAM;
    *value = vorn::media::volume();
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI auxSetVolume(UINT id, DWORD value) {
    if (!vorn::media::validDevice(id)) return MMSYSERR_BADDEVICEID;
    vorn::media::volume() = value;
    vorn::host::current().cdDrive().setVolume(LOWORD(value), HIWORD(value));
    return MMSYSERR_NOERROR;
}
