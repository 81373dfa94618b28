// Descriptors and syncing, shared by the calls that write files (CopyFileA, MoveFileExA).
#pragma once

#include <string>

#include "../Api/Types.h"

namespace vorn::kernel {

// An open descriptor, closed when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // close() can report a late write error (NFS, quotas), so it is checked like a write.
    bool close();

private:
    int fd_;
};

// open(2), again after an interrupting signal.
int openRetrying(const char* path, int flags);

// Makes a rename or a new name in the folder survive a crash.
DWORD syncFolder(const std::string& folder);

// Puts the file's data on disk; a FIFO or device is opened without blocking and left alone.
DWORD syncFile(const std::string& path);

}  // namespace vorn::kernel
