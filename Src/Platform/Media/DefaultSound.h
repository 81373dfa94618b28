// The system's default sound: what PlaySound plays when the named sound cannot be found.
#pragma once

#include "../Host/SoundClip.h"

namespace vorn::media {

// A short, soft two-tone chime (about 200 ms, mono, 22050 Hz); its source is "".
host::SoundClip defaultSound();

}  // namespace vorn::media
