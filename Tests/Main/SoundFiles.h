// Sound files and their shortcuts, made by the tests.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Platform/Shell/ShellLinkFile.h"

namespace vorn::test {

// A mono 16-bit tone of the given length.
inline void writeTone(const std::filesystem::path& path, int milliseconds) {
    std::filesystem::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // A failed ASSERT returns from this helper only, so the calling test goes on without its file.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // At 8000 samples a second a millisecond is 8 samples: 200 ms gives 1600. The factor has to
    // follow the sample rate set above.
    std::vector<short> samples(static_cast<size_t>(8 * milliseconds));
    for (size_t i = 0; i < samples.size(); ++i) {
        // A peak of 8000 stays well inside the 16-bit range, and 0.3 radians a sample makes about
        // 382 Hz.
        samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i) * 0.3));
    }
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
}

inline void writeLink(const std::filesystem::path& path,
                      const vorn::shell::ShellLinkRecipe& recipe) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<std::uint8_t> bytes = vorn::shell::writeShellLink(recipe);
    // The stream is a temporary, so the file is flushed and closed before the function returns.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace vorn::test
