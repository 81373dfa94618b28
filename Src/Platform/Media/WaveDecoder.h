// Sound files read into clips: every encoding libsndfile knows (WAV PCM, float, ADPCM, u-law,
// A-law, and the other formats it reads), as interleaved 16-bit samples.
#pragma once

#include <optional>
#include <string>

#include "../Host/SoundClip.h"

namespace vorn::media {

// The launcher's effects are short; a longer file is refused rather than held in memory.
inline constexpr int kMaxSoundSeconds = 60;

// The clip in the file, with the file's rate and channels and the path as its source; nothing
// when the file is missing, not a sound libsndfile reads, damaged, or too long.
std::optional<host::SoundClip> decodeSoundFile(const std::string& linuxPath);

}  // namespace vorn::media
