/*
 * Syncs a file or a folder given by path. Each sync opens a descriptor of its own, which
 * FileDescriptor closes on every return. The outcome is a Win32 error code, ERROR_SUCCESS also
 * standing for nothing to sync.
 */
#include "FileSync.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "../Api/Kernel.h"
#include "ErrnoMap.h"

namespace vorn::kernel {

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

bool FileDescriptor::close() {
    int fd = fd_;
    // Cleared first, so that the destructor cannot close the same number again after another open
    // has taken it.
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR;
}

int openRetrying(const char* path, int flags) {
    int fd;
    do {
        fd = open(path, flags);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

namespace {

// EINVAL: the file system cannot sync this kind of file.
DWORD syncDescriptor(int fd) {
    if (fsync(fd) != 0 && errno != EINVAL) {
        return win32ErrorFromErrno(errno);
    }
    return ERROR_SUCCESS;
}

}  // namespace

DWORD syncFolder(const std::string& folder) {
    FileDescriptor dir(openRetrying(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) {
        return win32ErrorFromErrno(errno);
    }
    return syncDescriptor(dir.get());
}

DWORD syncFile(const std::string& path) {
    FileDescriptor file(
        openRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    if (!file.valid()) {
        // O_NOFOLLOW makes open fail with ELOOP on a link; counting that as success lets a
        // write-through move of a link go on to its rename.
        return errno == ELOOP ? ERROR_SUCCESS : win32ErrorFromErrnoForPath(errno, path);
    }
    struct stat info {};
    if (fstat(file.get(), &info) != 0) {
        return win32ErrorFromErrno(errno);
    }
    return S_ISREG(info.st_mode) ? syncDescriptor(file.get()) : ERROR_SUCCESS;
}

}  // namespace vorn::kernel
