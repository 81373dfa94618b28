// The splash screen's bitmap and clip as the build draws them, for tests that start the launcher
// in a folder of their own: without them the start would stop at the splash's error box.
#pragma once

#include <filesystem>

namespace vorn::test {

// Copies the build's Media/Splash.bmp and Media/Splash.avi into folder/Media.
void writeSplashMedia(const std::filesystem::path& folder);

}  // namespace vorn::test
