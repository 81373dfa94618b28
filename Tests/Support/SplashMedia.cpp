#include "SplashMedia.h"

#include <gtest/gtest.h>

namespace vorn::test {

void writeSplashMedia(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::create_directories(folder / "Media");
    for (const char* name : {"Splash.bmp", "Splash.avi"}) {
        std::error_code error;
        fs::copy_file(fs::path(VORN_RUN_DIR) / "Media" / name, folder / "Media" / name,
                      fs::copy_options::overwrite_existing, error);
        EXPECT_FALSE(error) << name << ": " << error.message();
    }
}

}  // namespace vorn::test
