#include "FirstStart.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "BasicFile.h"
#include "SoundLinks.h"

namespace vorn::install {

namespace {

namespace fs = std::filesystem;

// A symbolic link to target, made when nothing is at path and re-pointed while it is a link
// to anything else (an installation that moved); a file the user put there stays.
void linkTo(const std::string& path, const std::string& target) {
    std::error_code error;
    fs::file_status status = fs::symlink_status(path, error);
    if (fs::exists(status)) {
        if (!fs::is_symlink(status) || fs::read_symlink(path, error) == target) return;
        fs::remove(path, error);
    }
    fs::create_symlink(target, path, error);
}

}  // namespace

void fillUserFolder(const InstallLayout& layout, const std::string& folder) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(folder + "/VORNBasic.Cfg", error))) {
        makeBasicFile(layout, folder);
    }
    makeSoundLinks(layout.dataDir + "/Media/Sounds", folder + "/Media");
    for (const char* splash : {"/Media/Splash.bmp", "/Media/Splash.avi"}) {
        std::string installed = layout.dataDir + splash;
        if (!fs::is_regular_file(installed, error)) continue;
        fs::create_directory(folder + "/Media", error);
        linkTo(folder + splash, installed);
    }
    linkTo(folder + "/Vornbar.hlp", layout.dataDir + "/Vornbar.hlp");
    linkTo(folder + "/Config.exe", layout.binDir + "/vornconfig");
}

}  // namespace vorn::install
