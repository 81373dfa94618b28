/*
 * Finds the Win32 error code for an errno value by searching one table from the top. The variants
 * for a path refine ENOENT alone: they look at the parent folder on disk to tell a missing file
 * from a missing folder. setLastErrorFromErrno stores the plain table result as the last error.
 */
#include "ErrnoMap.h"

#include <sys/stat.h>

#include <cerrno>

#include "../Api/Kernel.h"
#include "DosPath.h"

namespace vorn::kernel {

namespace {

struct ErrnoCode {
    int err;
    DWORD code;
};

// EAGAIN and EWOULDBLOCK, ENOTSUP and EOPNOTSUPP share values on Linux; each appears once.
constexpr ErrnoCode kErrnoCodes[] = {
    {0, ERROR_SUCCESS},
    {ENOENT, ERROR_FILE_NOT_FOUND},
    {ENOTDIR, ERROR_PATH_NOT_FOUND},
    {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},
    {EISDIR, ERROR_ACCESS_DENIED},
    {EROFS, ERROR_WRITE_PROTECT},
    {ENOSPC, ERROR_DISK_FULL},
    {EDQUOT, ERROR_DISK_FULL},
    // A file grown past what the file system or the process may hold: no room, either way.
    {EFBIG, ERROR_DISK_FULL},
    {EEXIST, ERROR_FILE_EXISTS},
    {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EMFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENFILE, ERROR_TOO_MANY_OPEN_FILES},
    {ENOMEM, ERROR_NOT_ENOUGH_MEMORY},
    {EIO, ERROR_GEN_FAILURE},
    {EINVAL, ERROR_INVALID_PARAMETER},
    {EBUSY, ERROR_SHARING_VIOLATION},
    {ETXTBSY, ERROR_SHARING_VIOLATION},
    {EAGAIN, ERROR_BUSY},
    {EBADF, ERROR_INVALID_HANDLE},
    {ENOTEMPTY, ERROR_DIR_NOT_EMPTY},
    {EPIPE, ERROR_BROKEN_PIPE},
    {ENOSYS, ERROR_CALL_NOT_IMPLEMENTED},
    {EOPNOTSUPP, ERROR_NOT_SUPPORTED},
    {ETIMEDOUT, ERROR_TIMEOUT},
    {ENXIO, ERROR_NOT_READY},
    {ENODEV, ERROR_NOT_READY},
    {ENOMEDIUM, ERROR_NOT_READY},
};

}  // namespace

DWORD win32ErrorFromErrno(int err) {
    for (const ErrnoCode& entry : kErrnoCodes) {
        if (entry.err == err) {
            return entry.code;
        }
    }
    // New errno values need a row above, or callers see only this general failure.
    return ERROR_GEN_FAILURE;
}

void setLastErrorFromErrno(int err) {
    SetLastError(win32ErrorFromErrno(err));
}

DWORD win32ErrorForMissingPath(const std::string& linuxPath) {
    struct stat folder {};
    // For "/a/b/c.txt" this looks at "/a/b". Any failure of stat counts as a missing folder, even
    // one for lack of permission, and so does a parent that is a plain file. stat follows links,
    // so a link to a folder counts as one.
    if (stat(parentFolder(linuxPath).c_str(), &folder) == 0 && S_ISDIR(folder.st_mode)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return ERROR_PATH_NOT_FOUND;
}

DWORD win32ErrorFromErrnoForPath(int err, const std::string& linuxPath) {
    // The err argument is a copy of errno, so the stat made for ENOENT cannot disturb the choice.
    return err == ENOENT ? win32ErrorForMissingPath(linuxPath) : win32ErrorFromErrno(err);
}

}  // namespace vorn::kernel
