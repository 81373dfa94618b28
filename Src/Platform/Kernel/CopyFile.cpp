// CopyFileA. The copy is written beside the target under a temporary name and renamed over it
// only once complete and on disk, so a failure at any point leaves the old target as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "DosPath.h"
#include "ErrnoMap.h"
#include "FileSync.h"

namespace vorn::kernel {

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;
constexpr mode_t kPermissionBits = S_IRWXU | S_IRWXG | S_IRWXO;
constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// The temporary copy; removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string path) : path_(std::move(path)) {}
    ~TemporaryFile() {
        if (!path_.empty()) {
            unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    std::string path_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The Win32 error of the copy of the bytes, ERROR_SUCCESS when all are written.
DWORD copyBytes(int from, int to) {
    std::vector<char> buffer(kChunkSize);
    for (;;) {
        ssize_t got = read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return win32ErrorFromErrno(errno);
        }
        if (got == 0) {
            return ERROR_SUCCESS;
        }
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return win32ErrorFromErrno(errno);
        }
    }
}

std::string baseName(const std::string& path) {
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Where the copy goes: through a symbolic link to the file it names, as Windows writes through
// a link rather than replacing it.
struct Target {
    std::string path;
    std::optional<struct stat> existing;
};

std::optional<Target> inspectTarget(const std::string& path, DWORD& error) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) {
            return Target{path, std::nullopt};
        }
        error = win32ErrorFromErrnoForPath(errno, path);
        return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) {
        char* resolved = realpath(path.c_str(), nullptr);
        if (resolved == nullptr || stat(resolved, &info) != 0) {
            std::free(resolved);
            return Target{path, info};  // a dangling link is replaced like a file
        }
        Target target{resolved, info};
        std::free(resolved);
        return target;
    }
    return Target{path, info};
}

DWORD replaceTarget(const std::string& temporary, const std::string& target, bool failIfExists) {
    if (!failIfExists) {
        return rename(temporary.c_str(), target.c_str()) == 0 ? ERROR_SUCCESS
                                                              : win32ErrorFromErrno(errno);
    }
    // A target that appeared since it was looked at must still not be replaced.
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return ERROR_SUCCESS;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno == EEXIST ? ERROR_FILE_EXISTS : win32ErrorFromErrno(errno);
    }
    if (link(temporary.c_str(), target.c_str()) != 0) {
        return errno == EEXIST ? ERROR_FILE_EXISTS : win32ErrorFromErrno(errno);
    }
    unlink(temporary.c_str());
    return ERROR_SUCCESS;
}

DWORD copyFile(const std::string& source, const std::string& target, bool failIfExists) {
    // O_NONBLOCK keeps a FIFO from hanging the open; it does not change reads of a file.
    FileDescriptor in(openRetrying(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!in.valid()) {
        return win32ErrorFromErrnoForPath(errno, source);
    }
    struct stat from {};
    if (fstat(in.get(), &from) != 0) {
        return win32ErrorFromErrno(errno);
    }
    if (!S_ISREG(from.st_mode)) {
        return ERROR_ACCESS_DENIED;  // a folder or a device is not a file to copy
    }

    DWORD error = ERROR_GEN_FAILURE;
    std::optional<Target> to = inspectTarget(target, error);
    if (!to) {
        return error;
    }
    if (to->existing) {
        const struct stat& old = *to->existing;
        if (failIfExists) {
            return ERROR_FILE_EXISTS;
        }
        if (old.st_dev == from.st_dev && old.st_ino == from.st_ino) {
            return ERROR_SHARING_VIOLATION;  // Windows cannot open a file over itself
        }
        if (!S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) {
            return ERROR_ACCESS_DENIED;
        }
        if (S_ISREG(old.st_mode) && (old.st_mode & kWriteBits) == 0) {
            return ERROR_ACCESS_DENIED;  // Windows will not replace a read-only file
        }
    }

    std::string folder = parentFolder(to->path);
    std::string name = baseName(to->path);
    std::string pattern =
        folder + "/." + (name.size() <= NAME_MAX - 16 ? name : "copy") + ".XXXXXX";
    int out = mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        return errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32ErrorFromErrno(errno);
    }
    FileDescriptor copy(out);
    TemporaryFile temporary(pattern);

    error = copyBytes(in.get(), copy.get());
    if (error != ERROR_SUCCESS) {
        return error;
    }
    // The copy keeps the source's permissions and, as on Windows, its last write time.
    const timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_NOW}, from.st_mtim};
    if (fchmod(copy.get(), from.st_mode & kPermissionBits) != 0 ||
        futimens(copy.get(), times) != 0 || fsync(copy.get()) != 0 || !copy.close()) {
        return win32ErrorFromErrno(errno);
    }
    error = replaceTarget(temporary.path(), to->path, failIfExists);
    if (error != ERROR_SUCCESS) {
        return error;
    }
    temporary.keep();
    return syncFolder(folder);
}

}  // namespace

}  // namespace vorn::kernel

BOOL WINAPI CopyFileA(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
    if (lpExistingFileName == nullptr || lpNewFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::optional<std::string> source = vorn::kernel::toLinuxPath(lpExistingFileName);
    std::optional<std::string> target = vorn::kernel::toLinuxPath(lpNewFileName);
    if (!source || !target || source->empty() || target->empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    DWORD error = vorn::kernel::copyFile(*source, *target, bFailIfExists != FALSE);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
