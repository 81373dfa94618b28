// Files by handle: CreateFileA opens a disk file as a kernel object that holds its descriptor,
// ReadFile and WriteFile move through it, GetFileSize reads its size; CloseHandle (the kernel
// handle table) ends it. Anything that is not a regular file (a folder, a FIFO, a device) is
// refused, so that no open or read can block.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <optional>
#include <string>

#include "../Api/Kernel.h"
#include "DosPath.h"
#include "ErrnoMap.h"
#include "KernelHandles.h"

namespace vorn::kernel {

namespace {

class FileObject : public KernelObject {
public:
    FileObject(int fd, bool canRead, bool canWrite)
        : fd_(fd), canRead_(canRead), canWrite_(canWrite) {}
    ~FileObject() override { close(fd_); }
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int fd() const { return fd_; }
    bool canRead() const { return canRead_; }
    bool canWrite() const { return canWrite_; }

private:
    int fd_;
    bool canRead_;
    bool canWrite_;
};

HANDLE failWith(DWORD error) {
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// The open(2) flags of a disposition; nothing for one Windows does not know.
std::optional<int> dispositionFlags(DWORD disposition) {
    switch (disposition) {
        case CREATE_NEW: return O_CREAT | O_EXCL;
        case CREATE_ALWAYS: return O_CREAT | O_TRUNC;
        case OPEN_EXISTING: return 0;
        case OPEN_ALWAYS: return O_CREAT;
        case TRUNCATE_EXISTING: return O_TRUNC;
        default: return std::nullopt;
    }
}

int openFlags(int disposition, bool read, bool write, bool existed) {
    if (read && write) return disposition | O_RDWR;
    if (write) return disposition | O_WRONLY;
    if (read) return disposition | O_RDONLY;
    // A handle that asks for neither reads nothing, but can still tell the size; only a file
    // that is still to be made needs a real open.
    return existed || (disposition & O_CREAT) == 0 ? O_PATH : disposition | O_RDONLY;
}

bool exists(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

// The file behind a handle, with the last error set when there is none.
std::shared_ptr<FileObject> fileOf(HANDLE handle) {
    std::shared_ptr<FileObject> file = objectOfType<FileObject>(handle);
    if (!file) SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

// Reads or writes all of count bytes from the current position, or at offset when given; the
// count done, or -1 with errno. A read ends early only at the end of the file.
template <typename Transfer>
ssize_t transferAll(Transfer transfer, std::size_t count, std::optional<off_t> offset) {
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = transfer(done, count - done, offset ? *offset + static_cast<off_t>(done) : -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

std::optional<off_t> offsetOf(const OVERLAPPED* overlapped) {
    if (overlapped == nullptr) return std::nullopt;
    return static_cast<off_t>((static_cast<std::uint64_t>(overlapped->OffsetHigh) << 32) |
                              overlapped->Offset);
}

// After a transfer at an OVERLAPPED's offset the file position stands behind it, as Windows
// leaves it for a handle opened without FILE_FLAG_OVERLAPPED.
void finishTransfer(int fd, std::optional<off_t> offset, ssize_t done, LPOVERLAPPED overlapped,
                    LPDWORD count) {
    if (offset) {
        lseek(fd, *offset + done, SEEK_SET);
        overlapped->InternalHigh = static_cast<ULONG_PTR>(done);
    }
    if (count != nullptr) *count = static_cast<DWORD>(done);
}

}  // namespace

}  // namespace vorn::kernel

using vorn::kernel::FileObject;

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    (void)dwShareMode;
    (void)lpSecurityAttributes;
    (void)hTemplateFile;
    std::optional<int> disposition = vorn::kernel::dispositionFlags(dwCreationDisposition);
    bool read = (dwDesiredAccess & (GENERIC_READ | GENERIC_ALL)) != 0;
    bool write = (dwDesiredAccess & (GENERIC_WRITE | GENERIC_ALL)) != 0;
    if (lpFileName == nullptr || !disposition ||
        (dwCreationDisposition == TRUNCATE_EXISTING && !write)) {
        return vorn::kernel::failWith(ERROR_INVALID_PARAMETER);
    }
    std::optional<std::string> path = vorn::kernel::toLinuxPath(lpFileName);
    if (!path || path->empty()) return vorn::kernel::failWith(ERROR_PATH_NOT_FOUND);
    bool existed = vorn::kernel::exists(*path);
    int flags = vorn::kernel::openFlags(*disposition, read, write, existed);
    if (existed && (*disposition & O_EXCL) != 0) return vorn::kernel::failWith(ERROR_FILE_EXISTS);
    mode_t mode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    int fd = open(path->c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd < 0) {
        return vorn::kernel::failWith(vorn::kernel::win32ErrorFromErrnoForPath(errno, *path));
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return vorn::kernel::failWith(ERROR_ACCESS_DENIED);
    }
    if ((flags & O_PATH) == 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    HANDLE handle = vorn::kernel::openHandle(std::make_shared<FileObject>(fd, read, write));
    if (handle == nullptr) return INVALID_HANDLE_VALUE;  // the table set the error
    bool reportsExisting =
        dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS;
    SetLastError(reportsExisting && existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead,
                     LPDWORD lpNumberOfBytesRead, LPOVERLAPPED lpOverlapped) {
    std::shared_ptr<FileObject> file = vorn::kernel::fileOf(hFile);
    if (!file) return FALSE;
    if (lpNumberOfBytesRead != nullptr) *lpNumberOfBytesRead = 0;
    if ((lpNumberOfBytesRead == nullptr && lpOverlapped == nullptr) ||
        (lpBuffer == nullptr && nNumberOfBytesToRead > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->canRead()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    auto* bytes = static_cast<char*>(lpBuffer);
    std::optional<off_t> offset = vorn::kernel::offsetOf(lpOverlapped);
    ssize_t done = vorn::kernel::transferAll(
        [&](std::size_t at, std::size_t n, off_t from) {
            return from < 0 ? read(file->fd(), bytes + at, n)
                            : pread(file->fd(), bytes + at, n, from);
        },
        nNumberOfBytesToRead, offset);
    if (done < 0) {
        vorn::kernel::setLastErrorFromErrno(errno);
        return FALSE;
    }
    vorn::kernel::finishTransfer(file->fd(), offset, done, lpOverlapped, lpNumberOfBytesRead);
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
    std::shared_ptr<FileObject> file = vorn::kernel::fileOf(hFile);
    if (!file) return FALSE;
    if (lpNumberOfBytesWritten != nullptr) *lpNumberOfBytesWritten = 0;
    if ((lpNumberOfBytesWritten == nullptr && lpOverlapped == nullptr) ||
        (lpBuffer == nullptr && nNumberOfBytesToWrite > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!file->canWrite()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    const auto* bytes = static_cast<const char*>(lpBuffer);
    std::optional<off_t> offset = vorn::kernel::offsetOf(lpOverlapped);
    ssize_t done = vorn::kernel::transferAll(
        [&](std::size_t at, std::size_t n, off_t from) {
            return from < 0 ? write(file->fd(), bytes + at, n)
                            : pwrite(file->fd(), bytes + at, n, from);
        },
        nNumberOfBytesToWrite, offset);
    if (done < 0) {
        vorn::kernel::setLastErrorFromErrno(errno);
        return FALSE;
    }
    vorn::kernel::finishTransfer(file->fd(), offset, done, lpOverlapped, lpNumberOfBytesWritten);
    return TRUE;
}

DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    std::shared_ptr<FileObject> file = vorn::kernel::fileOf(hFile);
    struct stat info {};
    if (!file) return INVALID_FILE_SIZE;
    if (fstat(file->fd(), &info) != 0) {
        vorn::kernel::setLastErrorFromErrno(errno);
        return INVALID_FILE_SIZE;
    }
    auto size = static_cast<std::uint64_t>(info.st_size);
    if (lpFileSizeHigh != nullptr) *lpFileSizeHigh = static_cast<DWORD>(size >> 32);
    auto low = static_cast<DWORD>(size);
    if (low == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
    return low;
}
