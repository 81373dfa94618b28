// ShellExecuteExA and ShellExecuteA: the default action of a file, folder or URL. The plan says
// what to start and finds every reason it cannot; the host starts its argv, never through a
// shell (or, headless, only says it would); every attempt is recorded with its outcome, and a
// failure shows the shell's own box unless the caller asked for none.
// A shortcut opens its target; a document that opens is added to the desktop's recent files.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "../Api/Shell.h"
#include "../Api/User.h"
#include "../Host/Host.h"
#include "../Host/RecentDocuments.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/KernelHandles.h"
#include "LaunchPlan.h"
#include "LinkTarget.h"

namespace {

// What hProcess stands for: the started program, which the launcher never waits for.
class StartedProcess : public vorn::kernel::KernelObject {
public:
    explicit StartedProcess(int pid) : pid_(pid) {}
    int pid() const { return pid_; }

private:
    int pid_;
};

// The masks that ask for something beyond the default action of a named file.
constexpr ULONG kUnsupportedMasks = SEE_MASK_CLASSNAME | SEE_MASK_CLASSKEY | SEE_MASK_IDLIST |
                                    SEE_MASK_INVOKEIDLIST | SEE_MASK_ICON | SEE_MASK_CONNECTNETDRV;

struct ErrorText {
    DWORD error;
    int seError;
    const char* format;  // %s is the file or program
};

constexpr ErrorText kErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, SE_ERR_FNF,
     "Cannot find '%s'. Check that the name is spelled correctly, and then try again."},
    {ERROR_PATH_NOT_FOUND, SE_ERR_PNF,
     "Cannot find '%s'. Check that the folder exists and the name is spelled correctly, and "
     "then try again."},
    {ERROR_ACCESS_DENIED, SE_ERR_ACCESSDENIED,
     "You do not have permission to open '%s'. Ask the owner of the file for access."},
    {ERROR_NO_ASSOCIATION, SE_ERR_NOASSOC,
     "No application is set to open '%s'. Choose one for this kind of file in your desktop's "
     "settings, and then try again."},
    {193, SE_ERR_NOASSOC, "'%s' is not an application that can be started."},
    {ERROR_NOT_ENOUGH_MEMORY, SE_ERR_OOM, "There is not enough memory to open '%s'."},
};

const ErrorText& errorText(DWORD error) {
    static constexpr ErrorText kOther{0, SE_ERR_ASSOCINCOMPLETE, "'%s' could not be opened."};
    for (const ErrorText& text : kErrorTexts) {
        if (text.error == error) return text;
    }
    return kOther;
}

std::string finalName(const std::string& path) {
    size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos || separator + 1 == path.size()
               ? path
               : path.substr(separator + 1);
}

void showErrorBox(HWND owner, const std::string& file, const std::string& subject, DWORD error) {
    const char* format = errorText(error).format;
    int length = std::snprintf(nullptr, 0, format, subject.c_str());
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), format, subject.c_str());
    text.resize(static_cast<size_t>(length));
    MessageBoxA(owner, text.c_str(), finalName(file).c_str(), MB_OK | MB_ICONERROR);
}

// subject is in the ANSI code page, as the box shows it.
BOOL fail(SHELLEXECUTEINFOA& info, const std::string& file, const std::string& params,
          const std::string& subject, DWORD error) {
    vorn::host::current().record(vorn::host::Event("shellexecute")
                                     .addAnsi("file", file)
                                     .addAnsi("params", params)
                                     .add("result", static_cast<std::int64_t>(error)));
    info.hInstApp = reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(errorText(error).seError));
    if ((info.fMask & SEE_MASK_FLAG_NO_UI) == 0) showErrorBox(info.hwnd, file, subject, error);
    SetLastError(error);
    return FALSE;
}

// What the desktop is told while the program starts: its name and icon; nothing when it is not.
std::vector<std::string> startupFields(const std::optional<vorn::host::StartupNotice>& startup) {
    if (!startup) return {};
    return {startup->name, startup->icon};
}

// What a shortcut stands for: its target, with its arguments and folder where the caller gave
// none. Anything else, or a link that cannot be read, stands for itself.
void followShortcut(std::string& file, std::string& params, std::string& folder) {
    if (!vorn::shell::isLinkName(file)) return;
    std::optional<vorn::shell::LinkTarget> target = vorn::shell::readLinkTarget(file);
    if (!target) return;
    file = target->path;
    if (params.empty()) params = target->arguments;
    if (folder.empty()) folder = target->workingDir;
}

// What ShellExecuteA gives back on success: any value above 32.
constexpr INT_PTR kStarted = 42;

}  // namespace

BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* info) {
    if (info == nullptr || info->cbSize != sizeof(SHELLEXECUTEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    info->hProcess = nullptr;
    std::string file = info->lpFile ? info->lpFile : "";
    std::string params = info->lpParameters ? info->lpParameters : "";
    if ((info->fMask & kUnsupportedMasks) != 0 || file.empty()) {
        return fail(*info, file, params, file, ERROR_INVALID_PARAMETER);
    }
    // Only the default action: a desktop has no other verbs to offer.
    if (info->lpVerb != nullptr && *info->lpVerb != '\0' && std::string(info->lpVerb) != "open") {
        return fail(*info, file, params, file, ERROR_NO_ASSOCIATION);
    }
    vorn::host::DesktopShell& shell = vorn::host::current().shell();
    std::string launchFile = file;
    std::string launchParams = params;
    std::string folder = info->lpDirectory ? info->lpDirectory : "";
    followShortcut(launchFile, launchParams, folder);
    vorn::shell::LaunchPlan plan = vorn::shell::planLaunch(launchFile, launchParams, folder);
    if (plan.error != ERROR_SUCCESS) {
        return fail(*info, file, params, vorn::kernel::utf8ToAnsi(plan.subject), plan.error);
    }
    vorn::host::LaunchOutcome outcome = shell.start(plan.request());
    if (outcome.error != ERROR_SUCCESS) return fail(*info, file, params, file, outcome.error);
    if (!plan.document.empty()) vorn::host::addRecentDocument(plan.document, plan.documentType);
    if (info->fMask & SEE_MASK_NOCLOSEPROCESS) {
        info->hProcess = vorn::kernel::openHandle(std::make_shared<StartedProcess>(outcome.pid));
    }
    vorn::host::current().record(vorn::host::Event("shellexecute")
                                     .addAnsi("file", file)
                                     .addAnsi("params", params)
                                     .add("argv", outcome.argv)
                                     .add("folder", plan.folder)
                                     .add("startup", startupFields(plan.startup)));
    info->hInstApp = reinterpret_cast<HINSTANCE>(kStarted);
    return TRUE;
}

HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                               LPCSTR directory, INT showCmd) {
    SHELLEXECUTEINFOA info{.cbSize = sizeof info,
                           .hwnd = hwnd,
                           .lpVerb = operation,
                           .lpFile = file,
                           .lpParameters = parameters,
                           .lpDirectory = directory,
                           .nShow = showCmd};
    ShellExecuteExA(&info);
    return info.hInstApp;
}
