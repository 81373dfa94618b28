/*
 * Picks the folder where an installed program keeps the user's files, creates it and makes it the
 * current directory. enterUserFolder first looks up the layout of the running executable; without
 * one it reports success and leaves the current directory alone. Otherwise the path comes from the
 * environment or, failing that, the account database, and the folder is created, entered and then
 * filled, in that order.
 */
#include "UserFolder.h"

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FirstStart.h"
#include "InstallLayout.h"

namespace vorn::install {

namespace {

bool isAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

std::string accountHome() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || !isAbsolute(found->pw_dir)) {
        return {};
    }
    // pw_dir points into buffer, so the text must be copied into the returned string before buffer
    // goes away.
    return found->pw_dir;
}

// Each missing folder on the way is made private to the user, as the XDG base directories
// are to be made.
bool makeFolders(const std::string& path) {
    // The search starts past the leading slash, so "/home/u/.config" tries "/home", "/home/u" and
    // then, at npos, the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), S_IRWXU) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    // mkdir also gives EEXIST for a plain file, so only this check proves that the path is a
    // folder.
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string userFolderPath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (isAbsolute(config)) return std::string(config) + "/vornbar";
    const char* homeSetting = std::getenv("HOME");
    std::string home = isAbsolute(homeSetting) ? std::string(homeSetting) : accountHome();
    if (home.empty()) return {};
    return home + "/.config/vornbar";
}

bool enterUserFolder() {
    std::optional<InstallLayout> layout = installLayoutOf(ownExecutable());
    if (!layout) return true;
    std::string folder = userFolderPath();
    if (folder.empty()) {
        std::fprintf(stderr, "%s: no home folder to keep the user's files in: set HOME\n",
                     program_invocation_short_name);
        return false;
    }
    if (!makeFolders(folder) || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot make or enter the folder %s: %s\n",
                     program_invocation_short_name, folder.c_str(), std::strerror(errno));
        return false;
    }
    fillUserFolder(*layout, folder);
    return true;
}

}  // namespace vorn::install
