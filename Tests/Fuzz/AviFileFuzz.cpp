// libFuzzer target for AVI clips: whatever parseAvi accepts is played to its end, twice, within
// the input's bytes. A crash, a leak, a read out of bounds or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "Media/AviFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    std::optional<vorn::media::AviClip> clip = vorn::media::parseAvi(file);
    if (!clip) {
        return 0;
    }
    vorn::media::AviDecoder decoder(*clip, file);
    for (int round = 0; round < 2; ++round) {
        while (decoder.next()) {
        }
        decoder.rewind();
    }
    return 0;
}
