#include "LaunchPlan.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <filesystem>
#include <string_view>

#include "../Api/Kernel.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/DosPath.h"
#include "../Kernel/ErrnoMap.h"
#include "MimeDatabase.h"
#include "ProgramCheck.h"
#include "XdgDirs.h"

namespace vorn::shell {

namespace {

// "is not a valid application": a broken desktop entry.
constexpr DWORD kBadExeFormat = 193;
constexpr const char* kTerminal = "x-terminal-emulator";

// A URI's scheme: two or more letters before the colon, so that "C:\x" stays a path.
std::string uriScheme(const std::string& file) {
    size_t colon = file.find(':');
    if (colon == std::string::npos || colon < 2) return "";
    for (size_t i = 0; i < colon; ++i) {
        unsigned char c = static_cast<unsigned char>(file[i]);
        if (!std::isalpha(c) &&
            (i == 0 || (!std::isdigit(c) && c != '+' && c != '-' && c != '.'))) {
            return "";
        }
    }
    std::string scheme = file.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

std::string absolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd) == nullptr) return path;
    return std::string(cwd) + "/" + path;
}

// A folder to start in as the program will see it: absolute, without "." or "..".
std::string absoluteFolder(const std::string& folder) {
    std::string path = std::filesystem::path(absolute(folder)).lexically_normal().string();
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The folder a program starts in when neither the caller nor its entry names one.
std::string homeFolder() {
    std::string home = homeDir();
    struct stat st;
    if (!home.empty() && home.front() == '/' && stat(home.c_str(), &st) == 0 &&
        S_ISDIR(st.st_mode)) {
        return home;
    }
    return "/";
}

// Settings of ours that are no business of the program started, the ids of our own start on
// X11 and on Wayland among them.
bool isOwnSetting(std::string_view entry) {
    return entry.starts_with("VORN_") || entry.starts_with("DESKTOP_STARTUP_ID=") ||
           entry.starts_with("XDG_ACTIVATION_TOKEN=");
}

std::vector<std::string> childEnvironment() {
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (!isOwnSetting(*entry)) env.emplace_back(*entry);
    }
    return env;
}

std::string finalName(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the desktop shows while the entry's program starts, when the entry asks for it.
void planStartup(LaunchPlan& plan, const DesktopEntry& entry, const std::string& entryPath) {
    if (!entry.startupNotify || plan.argv.empty()) return;
    plan.startup = host::StartupNotice{.name = entry.name,
                                       .icon = entry.icon,
                                       .bin = finalName(plan.argv.front()),
                                       .application = entryPath};
}

bool endsWith(const std::string& text, const char* suffix) {
    std::string_view end(suffix);
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The first application for the content type that can start, with the target as its file.
void planOpen(LaunchPlan& plan, const std::string& target, const std::string& contentType) {
    for (const std::string& path : applicationsFor(contentType)) {
        std::optional<DesktopEntry> entry = loadDesktopEntry(path);
        if (!entry || entry->type != "Application") continue;
        DWORD error = ERROR_SUCCESS;
        std::string missing;
        std::vector<std::string> argv = entryArgv(*entry, path, {target}, error, missing);
        if (error != ERROR_SUCCESS || checkProgram(argv.front()).error != ERROR_SUCCESS) continue;
        plan.argv = std::move(argv);
        if (plan.folder.empty()) plan.folder = entry->path;
        planStartup(plan, *entry, path);
        return;
    }
    plan.error = ERROR_NO_ASSOCIATION;
}

void planEntry(LaunchPlan& plan, const std::string& path, const std::vector<std::string>& files) {
    std::optional<DesktopEntry> entry = loadDesktopEntry(path);
    if (entry && entry->type == "Link" && !entry->url.empty()) {
        std::string scheme = uriScheme(entry->url);
        planOpen(plan, entry->url,
                 scheme.empty() ? guessContentType(entry->url) : "x-scheme-handler/" + scheme);
        return;
    }
    if (!entry || entry->type != "Application") {
        plan.error = kBadExeFormat;
        return;
    }
    if (plan.folder.empty()) plan.folder = entry->path;
    plan.argv = entryArgv(*entry, path, files, plan.error, plan.subject);
    planStartup(plan, *entry, path);
}

// What the system itself would refuse when starting the plan: a folder that is not there, a
// program it cannot run. Then how it starts: where, and with what settings.
void checkStart(LaunchPlan& plan) {
    plan.folder = plan.folder.empty() ? homeFolder() : absoluteFolder(plan.folder);
    for (const ProgramProblem& problem :
         {checkFolder(plan.folder), checkProgram(plan.argv.front())}) {
        if (problem.error != ERROR_SUCCESS) {
            plan.error = problem.error;
            plan.subject = problem.subject;
            plan.argv.clear();
            plan.startup.reset();
            return;
        }
    }
    plan.environment = childEnvironment();
}

}  // namespace

std::vector<std::string> entryArgv(const DesktopEntry& entry, const std::string& entryPath,
                                   const std::vector<std::string>& files, DWORD& error,
                                   std::string& missing) {
    std::optional<std::vector<std::string>> argv =
        execArgv(entry.exec,
                 {.files = files, .icon = entry.icon, .name = entry.name, .entryPath = entryPath});
    if (!argv) {
        error = kBadExeFormat;
        return {};
    }
    for (const std::string& program : {entry.tryExec, argv->front()}) {
        if (!program.empty() && findProgram(program).empty()) {
            error = ERROR_FILE_NOT_FOUND;
            missing = program;
            return {};
        }
    }
    // The program that will run, as it will be recorded: nothing searches the path again.
    argv->front() = absolute(findProgram(argv->front()));
    if (entry.terminal) {
        std::string terminal = findProgram(kTerminal);
        if (terminal.empty()) {
            error = ERROR_FILE_NOT_FOUND;
            missing = kTerminal;
            return {};
        }
        argv->insert(argv->begin(), {absolute(terminal), "-e"});
    }
    return *argv;
}

LaunchPlan planLaunch(const std::string& file, const std::string& params,
                      const std::string& folder) {
    LaunchPlan plan{.subject = kernel::ansiToUtf8(file)};
    if (!folder.empty()) {
        std::optional<std::string> linuxFolder = kernel::toLinuxPath(folder);
        if (!linuxFolder) {
            plan.error = ERROR_PATH_NOT_FOUND;
            return plan;
        }
        plan.folder = *linuxFolder;
    }
    std::vector<std::string> extra;
    if (!params.empty()) {
        std::optional<std::vector<std::string>> split = splitExec(kernel::ansiToUtf8(params));
        if (!split) {
            plan.error = ERROR_INVALID_PARAMETER;
            return plan;
        }
        extra = std::move(*split);
    }
    if (std::string scheme = uriScheme(file); !scheme.empty()) {
        planOpen(plan, kernel::ansiToUtf8(file), "x-scheme-handler/" + scheme);
        if (plan.error == ERROR_SUCCESS) checkStart(plan);
        return plan;
    }
    std::optional<std::string> mapped = kernel::toLinuxPath(file);
    if (!mapped || mapped->empty()) {
        plan.error = ERROR_PATH_NOT_FOUND;
        return plan;
    }
    std::string path = *mapped;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        int err = errno;
        // A bare program name is looked for along the search path, as the Run box does.
        std::string program = programOnPath(path);
        if (program.empty()) {
            plan.error = err == ENOENT ? kernel::win32ErrorForMissingPath(path)
                                       : kernel::win32ErrorFromErrnoForPath(err, path);
            return plan;
        }
        path = program;
        stat(path.c_str(), &st);
    }
    path = absolute(path);
    if (S_ISDIR(st.st_mode)) {
        planOpen(plan, path, "inode/directory");
    } else if (endsWith(path, ".desktop")) {
        planEntry(plan, path, extra);
    } else if (access(path.c_str(), X_OK) == 0) {
        plan.argv.push_back(path);
        plan.argv.insert(plan.argv.end(), extra.begin(), extra.end());
    } else if (access(path.c_str(), R_OK) != 0) {
        plan.error = ERROR_ACCESS_DENIED;
    } else {
        plan.document = path;
        plan.documentType = guessContentType(path);
        planOpen(plan, path, plan.documentType);
    }
    if (plan.error == ERROR_SUCCESS) checkStart(plan);
    return plan;
}

}  // namespace vorn::shell
