// SHGetFileInfoA: the icon a Linux desktop shows for a file. A desktop entry shows its Icon (its
// program's name when it has none), a folder the folder icon, an executable its own name's icon
// or the program icon, a document the icon of its content type; each looked up in the user's
// icon theme at the system's icon size. A shortcut shows its target's icon, a bare program name
// the program its launch would run. A missing file has none, so that the caller shows its own
// stock icon.
#include "FileIcon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "../Api/Shell.h"
#include "../Api/User.h"
#include "../Host/Host.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/DosPath.h"
#include "../Kernel/ErrnoMap.h"
#include "FileIconChoice.h"
#include "IconFile.h"
#include "IconTheme.h"
#include "LinkTarget.h"
#include "ProgramCheck.h"

namespace {

constexpr DWORD kFileAttributeDirectory = 0x10;
// How many found files may fail to draw before a lookup gives up: each is passed over for the
// next best.
constexpr int kDrawAttempts = 8;
// The user's choice of theme is asked for again after this long.
constexpr auto kThemeRecheck = std::chrono::seconds(2);

constexpr UINT kSupportedFlags =
    SHGFI_ICON | SHGFI_SMALLICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES | SHGFI_DISPLAYNAME;

// The user's theme, asked of the desktop at most every two seconds.
struct ChosenTheme {
    std::string name;
    std::chrono::steady_clock::time_point asked{};
    bool known = false;
};

ChosenTheme& chosenTheme() {
    static auto* theme = new ChosenTheme();
    return *theme;
}

const std::string& userTheme(vorn::host::DesktopShell& shell) {
    ChosenTheme& theme = chosenTheme();
    auto now = std::chrono::steady_clock::now();
    if (!theme.known || now - theme.asked >= kThemeRecheck) {
        theme.name = shell.iconTheme();
        theme.asked = now;
        theme.known = true;
    }
    return theme.name;
}

HICON loadChoice(const vorn::shell::IconChoice& choice, int size, vorn::host::DesktopShell& shell) {
    if (!choice.file.empty()) {
        if (HICON icon = vorn::shell::loadIconFile(choice.file, size)) return icon;
    }
    vorn::shell::IconQuery query = choice.query;
    query.size = size;
    vorn::shell::IconSearchPath path = vorn::shell::iconSearchPath();
    for (int attempt = 0; attempt < kDrawAttempts; ++attempt) {
        std::optional<std::string> file = vorn::shell::findIcon(query, userTheme(shell), path);
        if (!file) return nullptr;
        if (HICON icon = vorn::shell::loadIconFile(*file, size)) return icon;
        vorn::shell::markIconUnusable(*file);
    }
    return nullptr;
}

std::uint64_t& callCount() {
    static std::uint64_t count = 0;
    return count;
}

}  // namespace

std::uint64_t vorn::shell::fileInfoCallCount() {
    return callCount();
}

void vorn::shell::forgetFileIcons() {
    chosenTheme() = ChosenTheme();
    forgetIconThemes();
    forgetIconFiles();
}

DWORD_PTR WINAPI SHGetFileInfoA(LPCSTR pszPath, DWORD dwFileAttributes, SHFILEINFOA* psfi,
                                UINT cbFileInfo, UINT uFlags) {
    ++callCount();
    if (pszPath == nullptr || psfi == nullptr || cbFileInfo < sizeof(SHFILEINFOA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // FIXME: the system image list, attributes and type names are not offered.
    if ((uFlags & ~kSupportedFlags) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return 0;
    }
    std::string subject = pszPath;
    if (vorn::shell::isLinkName(subject) && (uFlags & SHGFI_USEFILEATTRIBUTES) == 0) {
        if (auto target = vorn::shell::readLinkTarget(subject)) subject = target->path;
    }
    std::optional<std::string> mapped = vorn::kernel::toLinuxPath(subject);
    if (!mapped || mapped->empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string path = *mapped;
    bool directory = false;
    bool executable = false;
    if (uFlags & SHGFI_USEFILEATTRIBUTES) {
        // The caller vouches for the attributes: the file need not exist.
        directory = (dwFileAttributes & kFileAttributeDirectory) != 0;
    } else {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            int error = errno;
            // A bare program name shows the program its launch would run.
            std::string program = vorn::shell::programOnPath(path);
            if (program.empty() || stat(program.c_str(), &st) != 0) {
                SetLastError(vorn::kernel::win32ErrorFromErrnoForPath(error, path));
                return 0;
            }
            path = program;
        }
        directory = S_ISDIR(st.st_mode);
        executable = !directory && access(path.c_str(), X_OK) == 0;
    }
    if (uFlags & SHGFI_DISPLAYNAME) {
        size_t slash = path.find_last_of('/');
        std::string name =
            vorn::kernel::utf8ToAnsi(slash == std::string::npos ? path : path.substr(slash + 1));
        // Cut, when it must be, between two characters.
        std::size_t kept = vorn::kernel::ansiPrefixLength(name, MAX_PATH - 1);
        std::memcpy(psfi->szDisplayName, name.data(), kept);
        psfi->szDisplayName[kept] = '\0';
    }
    if (uFlags & SHGFI_ICON) {
        vorn::host::DesktopShell& shell = vorn::host::current().shell();
        // The system's icon sizes, which grow with the DPI.
        int size = GetSystemMetrics((uFlags & SHGFI_SMALLICON) ? SM_CXSMICON : SM_CXICON);
        HICON icon = loadChoice(vorn::shell::chooseFileIcon(path, directory, executable, shell),
                                size, shell);
        psfi->hIcon = icon;
        psfi->iIcon = 0;
        if (icon == nullptr) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
    }
    return 1;
}
