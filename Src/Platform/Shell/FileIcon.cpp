// SHGetFileInfoA: the icon a Linux desktop shows for a file. A desktop entry shows its Icon, a
// folder the folder icon, an executable the program icon, a document the icon of its content
// type; each looked up in the user's icon theme. A shortcut shows its target's icon. A missing
// file has none, so that the caller shows its own stock icon.
#include "FileIcon.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
#include "DesktopEntry.h"
#include "IconFile.h"
#include "IconTheme.h"
#include "LinkTarget.h"

namespace {

constexpr DWORD kFileAttributeDirectory = 0x10;
// The theme GNOME falls back on when the user chose none; hicolor comes after it anyway.
constexpr const char* kDefaultTheme = "Adwaita";

constexpr UINT kSupportedFlags =
    SHGFI_ICON | SHGFI_SMALLICON | SHGFI_LARGEICON | SHGFI_USEFILEATTRIBUTES | SHGFI_DISPLAYNAME;

bool endsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// An absolute path to a picture, or theme names to try in order.
struct IconChoice {
    std::string file;
    std::vector<std::string> names;
};

IconChoice chooseIcon(const std::string& path, bool directory, bool executable,
                      vorn::host::DesktopShell& shell) {
    if (directory) return {.names = {"folder", "inode-directory"}};
    if (endsWith(path, ".desktop")) {
        IconChoice choice{.names = {"application-x-executable", "application-x-desktop"}};
        if (auto entry = vorn::shell::loadDesktopEntry(path); entry && !entry->icon.empty()) {
            if (entry->icon.front() == '/') {
                choice.file = entry->icon;
            } else {
                choice.names.insert(choice.names.begin(), entry->icon);
            }
        }
        return choice;
    }
    if (executable) return {.names = {"application-x-executable", "system-run"}};
    IconChoice choice{.names = shell.contentTypeIcons(shell.contentType(path))};
    choice.names.push_back("text-x-generic");
    return choice;
}

HICON loadChoice(const IconChoice& choice, int size, vorn::host::DesktopShell& shell) {
    if (!choice.file.empty()) {
        if (HICON icon = vorn::shell::loadIconFile(choice.file, size)) return icon;
    }
    std::string theme = shell.iconTheme();
    std::optional<std::string> file =
        vorn::shell::findThemeIcon(choice.names, size, theme.empty() ? kDefaultTheme : theme);
    return file ? vorn::shell::loadIconFile(*file, size) : nullptr;
}

std::uint64_t& callCount() {
    static std::uint64_t count = 0;
    return count;
}

}  // namespace

std::uint64_t vorn::shell::fileInfoCallCount() {
    return callCount();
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
    const std::string& path = *mapped;
    bool directory = false;
    bool executable = false;
    if (uFlags & SHGFI_USEFILEATTRIBUTES) {
        // The caller vouches for the attributes: the file need not exist.
        directory = (dwFileAttributes & kFileAttributeDirectory) != 0;
    } else {
        struct stat st;
        if (stat(path.c_str(), &st) != 0) {
            SetLastError(vorn::kernel::win32ErrorFromErrnoForPath(errno, path));
            return 0;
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
        HICON icon = loadChoice(chooseIcon(path, directory, executable, shell), size, shell);
        psfi->hIcon = icon;
        psfi->iIcon = 0;
        if (icon == nullptr) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return 0;
        }
    }
    return 1;
}
