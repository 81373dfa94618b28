#include "HeadlessShell.h"

#include "../../Api/Kernel.h"
#include "../../Shell/LaunchPlan.h"
#include "../../Shell/MimeDatabase.h"
#include "../../Shell/XdgDirs.h"

namespace vorn::host {

std::string HeadlessShell::contentType(const std::string& path) {
    return shell::guessContentType(path);
}

std::vector<std::string> HeadlessShell::contentTypeIcons(const std::string& type) {
    return shell::contentTypeIconNames(type);
}

std::string HeadlessShell::iconTheme() {
    return shell::settingsIconTheme();
}

LaunchOutcome HeadlessShell::start(const std::vector<std::string>& argv, const std::string&) {
    return {.error = ERROR_SUCCESS, .argv = argv};
}

LaunchOutcome HeadlessShell::open(const std::string& target, const std::string& type) {
    for (const std::string& path : shell::applicationsFor(type)) {
        std::optional<shell::DesktopEntry> entry = shell::loadDesktopEntry(path);
        if (!entry || entry->type != "Application") continue;
        DWORD error = ERROR_SUCCESS;
        std::string missing;
        std::vector<std::string> argv = shell::entryArgv(*entry, path, {target}, error, missing);
        if (error == ERROR_SUCCESS) return {.error = ERROR_SUCCESS, .argv = std::move(argv)};
    }
    return {.error = ERROR_NO_ASSOCIATION};
}

}  // namespace vorn::host
