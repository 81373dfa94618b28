#include "InstallLayout.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace vorn::install {

namespace {

// The data folder relative to the program folder, as the build's install directories have it;
// relative, so that the installed tree can move as a whole.
#ifndef VORN_DATA_FROM_BIN
#define VORN_DATA_FROM_BIN "../share/vornbar"
#endif
constexpr const char* kDataFromBin = VORN_DATA_FROM_BIN;

// The file that makes a data folder ours; a build tree has none at that place.
constexpr const char* kBasicFile = "VORNBasic.Cfg";

}  // namespace

std::string ownExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::optional<InstallLayout> installLayoutOf(const std::string& executable) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (executable.empty()) return std::nullopt;
    fs::path binDir = fs::canonical(fs::path(executable).parent_path(), error);
    if (error) return std::nullopt;
    fs::path dataDir = fs::canonical(binDir / kDataFromBin, error);
    if (error || !fs::is_directory(dataDir, error) ||
        !fs::is_regular_file(dataDir / kBasicFile, error)) {
        return std::nullopt;
    }
    return InstallLayout{binDir.string(), dataDir.string()};
}

}  // namespace vorn::install
