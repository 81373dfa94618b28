/*
 * Picks, creates and checks the session's directory on first use, then keeps the answer under a
 * lock. A failure is kept as well, as an empty string, so later calls do not try again.
 */
#include "SessionDir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <optional>

namespace vorn::kernel {

namespace {

struct Cache {
    std::mutex lock;
    std::optional<std::string> directory;
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::string chooseDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat info {};
    // An unset, relative or missing runtime directory leads to /tmp, where the user id keeps
    // users' names apart.
    if (runtime != nullptr && runtime[0] == '/' && stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        return std::string(runtime) + "/vornbar";
    }
    return "/tmp/vornbar-" + std::to_string(geteuid());
}

// Another user could have put something in the directory's place, above all in /tmp, so
// anything but our own private directory is refused rather than used.
bool isPrivateDirectory(const std::string& path) {
    struct stat info {};
    // lstat does not follow links, so a symbolic link in this place fails the directory test.
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::string makeDirectory() {
    std::string path = chooseDirectory();
    // A directory left by an earlier run is accepted here and still has to pass the check below.
    if (mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
        return {};
    }
    return isPrivateDirectory(path) ? path : std::string();
}

}  // namespace

const std::string& sessionDirectory() {
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    if (!c.directory) {
        c.directory = makeDirectory();
    }
    return *c.directory;
}

void resetSessionDirectoryForTests() {
    Cache& c = cache();
    std::lock_guard<std::mutex> guard(c.lock);
    c.directory.reset();
}

}  // namespace vorn::kernel
