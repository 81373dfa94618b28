// Files by name: GetFileAttributesA/ExA, SetFileAttributesA, DeleteFileA and MoveFileExA.
// Windows' read-only attribute is the owner's write permission; anything that is neither a
// folder nor a regular file (a FIFO, a socket, a device node) shows as a device, so that a
// caller can refuse it before an open that would block.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "../Api/Kernel.h"
#include "DosPath.h"
#include "ErrnoMap.h"
#include "FileStatus.h"
#include "FileSync.h"

namespace vorn::kernel {

namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;
// The Linux path of a name from a module, or nothing with the last error set.
std::optional<std::string> linuxPathOf(LPCSTR name) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::optional<std::string> path = toLinuxPath(name);
    if (!path || path->empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return std::nullopt;
    }
    return path;
}

BOOL failWithErrno(int err, const std::string& path) {
    SetLastError(win32ErrorFromErrnoForPath(err, path));
    return FALSE;
}

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Windows refuses to delete or replace a read-only file; a link is never followed.
DWORD checkReplaceable(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? ERROR_SUCCESS : win32ErrorFromErrnoForPath(errno, path);
    }
    if (S_ISDIR(info.st_mode)) {
        return ERROR_ACCESS_DENIED;
    }
    if (S_ISREG(info.st_mode) && (info.st_mode & kWriteBits) == 0) {
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

DWORD renameFile(const std::string& from, const std::string& to, bool replace) {
    int done = replace ? rename(from.c_str(), to.c_str())
                       : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
    if (done == 0) {
        return ERROR_SUCCESS;
    }
    switch (errno) {
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case EXDEV: return ERROR_NOT_SAME_DEVICE;
        default: return win32ErrorFromErrnoForPath(errno, from);
    }
}

}  // namespace

}  // namespace vorn::kernel

using vorn::kernel::linuxPathOf;

DWORD WINAPI GetFileAttributesA(LPCSTR lpFileName) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(lpFileName, GetFileExInfoStandard, &data)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    return data.dwFileAttributes;
}

BOOL WINAPI GetFileAttributesExA(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId,
                                 LPVOID lpFileInformation) {
    if (fInfoLevelId != GetFileExInfoStandard || lpFileInformation == nullptr) {
        return vorn::kernel::fail(ERROR_INVALID_PARAMETER);
    }
    std::optional<std::string> path = linuxPathOf(lpFileName);
    if (!path) {
        return FALSE;
    }
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
    if (!vorn::kernel::describeFile(*path, data)) {
        return vorn::kernel::failWithErrno(errno, *path);
    }
    return TRUE;
}

BOOL WINAPI SetFileAttributesA(LPCSTR lpFileName, DWORD dwFileAttributes) {
    std::optional<std::string> path = linuxPathOf(lpFileName);
    if (!path) {
        return FALSE;
    }
    struct stat info {};
    if (lstat(path->c_str(), &info) != 0) {
        return vorn::kernel::failWithErrno(errno, *path);
    }
    // A link has no attributes of its own here; what it names is not touched.
    if (!S_ISREG(info.st_mode)) {
        return TRUE;
    }
    mode_t mode = info.st_mode & 07777;
    mode = (dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? mode & ~vorn::kernel::kWriteBits
                                                        : mode | S_IWUSR;
    if (chmod(path->c_str(), mode) != 0) {
        return vorn::kernel::failWithErrno(errno, *path);
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR lpFileName) {
    std::optional<std::string> path = linuxPathOf(lpFileName);
    if (!path) {
        return FALSE;
    }
    DWORD error = vorn::kernel::checkReplaceable(*path);
    if (error != ERROR_SUCCESS) {
        return vorn::kernel::fail(error);
    }
    if (unlink(path->c_str()) != 0) {
        return vorn::kernel::failWithErrno(errno, *path);
    }
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    std::optional<std::string> from = linuxPathOf(lpExistingFileName);
    std::optional<std::string> to = from ? linuxPathOf(lpNewFileName) : std::nullopt;
    if (!to) {
        return FALSE;
    }
    struct stat source {};
    if (lstat(from->c_str(), &source) != 0) {
        return vorn::kernel::failWithErrno(errno, *from);
    }
    bool replace = (dwFlags & MOVEFILE_REPLACE_EXISTING) != 0;
    DWORD error = replace ? vorn::kernel::checkReplaceable(*to) : ERROR_SUCCESS;
    bool writeThrough = (dwFlags & MOVEFILE_WRITE_THROUGH) != 0;
    if (error == ERROR_SUCCESS && writeThrough) {
        error = vorn::kernel::syncFile(*from);
    }
    if (error == ERROR_SUCCESS) {
        error = vorn::kernel::renameFile(*from, *to, replace);
    }
    if (error == ERROR_SUCCESS && writeThrough) {
        error = vorn::kernel::syncFolder(vorn::kernel::parentFolder(*to));
    }
    return error == ERROR_SUCCESS ? TRUE : vorn::kernel::fail(error);
}
