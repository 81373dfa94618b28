// The MCI "cdaudio" device over the host's CD drive: the opens of the process with their time
// formats, and the commands the device answers.
#pragma once

#include "../Api/MMSystem.h"

namespace vorn::media {

MCIERROR openCdAudio(DWORD_PTR flags, MCI_OPEN_PARMSA* params);
// A command to an open device; MCIERR_INVALID_DEVICE_ID when the id names none.
MCIERROR cdAudioCommand(MCIDEVICEID id, UINT message, DWORD_PTR flags, DWORD_PTR params);

// Closes every open device, as a fresh process starts without any.
void resetCdAudioForTests();

}  // namespace vorn::media
