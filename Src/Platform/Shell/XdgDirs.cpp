/*
 * Turns environment variables into ordered search lists and looks files up through them. The data
 * and config lists come from one helper that puts the user's own directory ahead of the system
 * ones, and the icon theme lookup walks the config list in that order. Nothing is cached, so a
 * changed variable takes effect at the next call.
 */
#include "XdgDirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vorn::shell {

namespace {

// An unset variable and one set to nothing both come back as "", so callers fall back to their
// defaults in either case.
std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The parts are copied out as strings, so the result outlives the list. "/a::b:/c" gives "/a" and
// "/c".
std::vector<std::string> splitColons(const std::string& list) {
    std::vector<std::string> parts;
    std::string_view rest = list;
    while (!rest.empty()) {
        size_t colon = rest.find(':');
        std::string_view part = rest.substr(0, colon);
        // Relative entries are ignored, as the base directory rules ask.
        if (!part.empty() && part.front() == '/') parts.emplace_back(part);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return parts;
}

std::vector<std::string> baseDirs(const char* homeVar, const char* homeDefault, const char* listVar,
                                  const char* listDefault) {
    std::vector<std::string> dirs;
    std::string home = env(homeVar);
    // Without the variable and without HOME there is no user directory, and the list starts with
    // the system ones.
    if (home.empty() && !homeDir().empty()) home = homeDir() + homeDefault;
    if (!home.empty()) dirs.push_back(home);
    std::string list = env(listVar);
    for (std::string& dir : splitColons(list.empty() ? listDefault : list)) {
        dirs.push_back(std::move(dir));
    }
    return dirs;
}

bool isExecutableFile(const std::string& path) {
    struct stat st;
    // The regular file test is needed because a directory can pass X_OK too.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::string homeDir() {
    return env("HOME");
}

std::vector<std::string> dataDirs() {
    return baseDirs("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS",
                    "/usr/local/share:/usr/share");
}

std::vector<std::string> configDirs() {
    return baseDirs("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg");
}

// On failure text keeps its old value; an empty file succeeds with "".
bool readWholeFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string settingsIconTheme() {
    const std::string key = "gtk-icon-theme-name";
    for (const std::string& dir : configDirs()) {
        std::ifstream in(dir + "/gtk-3.0/settings.ini");
        std::string line;
        while (std::getline(in, line)) {
            if (line.compare(0, key.size(), key) != 0) continue;
            size_t equals = line.find('=', key.size());
            if (equals == std::string::npos) continue;
            size_t first = line.find_first_not_of(" \t\"", equals + 1);
            size_t last = line.find_last_not_of(" \t\"\r");
            // A key with a blank value doesn't end the search; later lines and directories still
            // get their turn.
            if (first != std::string::npos && last >= first) {
                return line.substr(first, last - first + 1);
            }
        }
    }
    return "";
}

std::string findProgram(const std::string& program) {
    if (program.empty()) return "";
    if (program.find('/') != std::string::npos) {
        return isExecutableFile(program) ? program : "";
    }
    std::string path = env("PATH");
    std::string_view rest = path.empty() ? std::string_view("/usr/bin:/bin") : path;
    // The exit test comes after the lookup so that the last entry is tried even when empty:
    // "/bin:" tries /bin, then the current directory.
    while (true) {
        size_t colon = rest.find(':');
        std::string dir(rest.substr(0, colon));
        std::string candidate = (dir.empty() ? "." : dir) + "/" + program;
        if (isExecutableFile(candidate)) return candidate;
        if (colon == std::string_view::npos) return "";
        rest = rest.substr(colon + 1);
    }
}

}  // namespace vorn::shell
