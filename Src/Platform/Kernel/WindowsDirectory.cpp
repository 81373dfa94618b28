// GetWindowsDirectoryA: the user's Windows directory, read from the environment at each call so
// that a test's private data home holds its own.
#include "WindowsDirectory.h"

#include <cstring>
#include <vector>

#include "../Api/Kernel.h"
#include "../Shell/XdgDirs.h"
#include "DosPath.h"

namespace vorn::kernel {

std::optional<std::string> windowsDirectory() {
    std::vector<std::string> dirs = shell::dataDirs();
    // The base directory rules ignore a relative data home; so does the Windows directory.
    if (dirs.empty() || dirs.front().empty() || dirs.front().front() != '/') {
        return std::nullopt;
    }
    std::string home = dirs.front();
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    return (home == "/" ? "" : home) + "/vornbar/Windows";
}

std::optional<std::string> recentFolder() {
    std::optional<std::string> windows = windowsDirectory();
    if (!windows) return std::nullopt;
    return *windows + "/Recent";
}

}  // namespace vorn::kernel

UINT WINAPI GetWindowsDirectoryA(LPSTR lpBuffer, UINT uSize) {
    std::optional<std::string> windows = vorn::kernel::windowsDirectory();
    if (!windows) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    std::string dos = vorn::kernel::dosPathOf(*windows);
    if (lpBuffer == nullptr || dos.size() >= uSize) {
        return static_cast<UINT>(dos.size() + 1);
    }
    std::memcpy(lpBuffer, dos.c_str(), dos.size() + 1);
    return static_cast<UINT>(dos.size());
}
