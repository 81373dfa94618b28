#include "WaveDecoder.h"

#include <sndfile.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace vorn::media {

namespace {

// Beyond these a file is not an effect; the sample bound also keeps a long multichannel file at
// a high rate from taking hundreds of megabytes.
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;
constexpr std::int64_t kMaxSamples = std::int64_t{kMaxSoundSeconds} * 48000 * 2;

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

bool isRegularFile(const std::string& path) {
    // A FIFO or device would block or never end.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::optional<host::SoundClip> decodeSoundFile(const std::string& linuxPath) {
    if (!isRegularFile(linuxPath)) {
        return std::nullopt;
    }
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> file(sf_open(linuxPath.c_str(), SFM_READ, &info));
    if (!file) {
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > kMaxChannels || info.samplerate < 1 ||
        info.samplerate > kMaxSampleRate || info.frames < 0 ||
        info.frames > std::int64_t{kMaxSoundSeconds} * info.samplerate ||
        info.frames * info.channels > kMaxSamples) {
        return std::nullopt;
    }
    host::SoundClip clip;
    clip.source = linuxPath;
    clip.channels = info.channels;
    clip.sampleRate = info.samplerate;
    clip.samples.reserve(static_cast<size_t>(info.frames * info.channels));
    // Read as normalised floats and scaled here: libsndfile's own float-to-short conversion of
    // floating point files either leaves them unscaled or stretches them to their peak.
    constexpr sf_count_t kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<size_t>(kChunkFrames * info.channels));
    sf_count_t left = info.frames;
    while (left > 0) {
        sf_count_t read = sf_readf_float(file.get(), chunk.data(), std::min(left, kChunkFrames));
        if (read <= 0) {
            break;  // a file cut short after its header plays what it holds
        }
        for (sf_count_t i = 0; i < read * info.channels; ++i) {
            float value = chunk[static_cast<size_t>(i)];
            float scaled =
                std::isnan(value) ? 0.0f : std::clamp(value * 32768.0f, -32768.0f, 32767.0f);
            clip.samples.push_back(static_cast<std::int16_t>(std::lrint(scaled)));
        }
        left -= read;
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR || (clip.samples.empty() && info.frames > 0)) {
        return std::nullopt;
    }
    return clip;
}

}  // namespace vorn::media
