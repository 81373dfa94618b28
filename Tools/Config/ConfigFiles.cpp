/*
 * Reads a file whole through a raw descriptor, and replaces one by filling a new file beside it
 * and renaming that over the target. A save resolves the target, creates the temporary file,
 * copies the old mode, writes, syncs, closes and renames, in that order. After the temporary
 * exists, a flag carries the first failure past the later steps to a single cleanup. Failures are
 * reported through errno, so a message has to be built before another call can overwrite it.
 */
#include "ConfigFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace vorn::config {

namespace {

// Reads errno at the moment of the call, so callers use it before close or unlink.
std::string Because(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

// write may take fewer bytes than offered, so the view shrinks by what was taken: of 100 bytes
// with 60 accepted, 40 go to the next pass.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // A return of 0 sets no errno; EIO gives the caller's message a reason.
            if (written == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The file that a save replaces: the target of a symbolic link, so that the link survives.
std::filesystem::path SaveTarget(const std::string& path) {
    std::error_code ec;
    std::filesystem::path target = path;
    if (std::filesystem::is_symlink(target, ec)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ec);
        if (!ec) target = resolved;
    }
    return target;
}

// A new file beside target that nobody else has: O_EXCL with a name of this process.
int CreateTemporary(const std::filesystem::path& target, std::string& temporary) {
    // The pid keeps processes apart and the atomic counter keeps threads apart: a.cfg saved by
    // process 42 gets .a.cfg.new-42-0 first.
    static std::atomic<unsigned> counter{0};
    std::filesystem::path folder = target.parent_path();
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about "literal" + string.
    std::string base = ".";
    base += target.filename().string();
    base += ".new-";
    base += std::to_string(getpid());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path name = folder / (base + "-" + std::to_string(counter++));
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another try. Other errors return -1 at once, with errno for
        // the caller's message.
        if (fd >= 0 || errno != EEXIST) {
            temporary = name.string();
            return fd;
        }
    }
    return -1;
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes,
                   std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Because("cannot open " + path);
        return false;
    }
    bytes.clear();
    char buffer[65536];
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Because("cannot read " + path);
            close(fd);
            return false;
        }
        if (got == 0) break;
        // Tested before the append, so bytes never grows past limit; a file of exactly limit bytes
        // passes.
        if (bytes.size() + static_cast<std::size_t>(got) > limit) {
            error = path + " is larger than " + std::to_string(limit >> 20) +
                    " MiB; it is no configuration file";
            close(fd);
            return false;
        }
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return true;
}

bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string& error) {
    std::filesystem::path target = SaveTarget(path);
    std::string temporary;
    int fd = CreateTemporary(target, temporary);
    if (fd < 0) {
        error = Because("cannot create a temporary file beside " + target.string());
        return false;
    }
    struct stat old {};
    bool ok = true;
    // With no old file stat fails and the mode from open stays. The mode is set while the file is
    // still empty.
    if (stat(target.c_str(), &old) == 0 && fchmod(fd, old.st_mode & 07777) != 0) {
        error = Because("cannot give " + temporary + " the permissions of " + target.string());
        ok = false;
    }
    if (ok && !WriteAll(fd, bytes)) {
        error = Because("cannot write " + temporary);
        ok = false;
    }
    // Must come before the rename, or a crash could leave the name pointing at data that never
    // reached the disk.
    if (ok && fsync(fd) != 0) {
        error = Because("cannot sync " + temporary);
        ok = false;
    }
    // Runs after a failure too, to release the descriptor; testing ok keeps the first error's
    // message.
    if (close(fd) != 0 && ok) {
        error = Because("cannot close " + temporary);
        ok = false;
    }
    if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
        error = Because("cannot rename " + temporary + " to " + target.string());
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return false;
    }
    std::filesystem::path folder = target.parent_path();
    // A bare file name has an empty parent path, which stands for the current folder. Syncing the
    // folder makes the rename itself durable.
    int dirFd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Some file systems cannot sync a folder (EINVAL); the rename stands all the same.
    if (dirFd < 0 || (fsync(dirFd) != 0 && errno != EINVAL)) {
        error = Because(target.string() + " is replaced, but its folder cannot be synced");
        if (dirFd >= 0) close(dirFd);
        return false;
    }
    close(dirFd);
    return true;
}

}  // namespace vorn::config
