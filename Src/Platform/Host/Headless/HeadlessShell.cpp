/*
 * Passes questions about content types, icon names and the icon theme to the shared shell
 * functions, and answers a start request with success and its own argv, creating no process.
 */
#include "HeadlessShell.h"

#include "../../Api/Kernel.h"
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

LaunchOutcome HeadlessShell::start(const LaunchRequest& request) {
    return {.error = ERROR_SUCCESS, .argv = request.argv};
}

}  // namespace vorn::host
