// Mutexes. A named one is shared by every process of the user's session: each process that has
// the name open holds a shared flock on the name's lock file in the session directory, so the
// name exists exactly while some live process holds that lock.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "../Api/Kernel.h"
#include "CodePage.h"
#include "ErrnoMap.h"
#include "KernelHandles.h"
#include "SessionDir.h"

namespace vorn::kernel {

namespace {

class MutexObject;

// The names this process has open, which is where a second CreateMutexA finds its object.
struct NameRegistry {
    std::mutex lock;
    std::map<std::string, std::weak_ptr<MutexObject>> byName;
};

NameRegistry& registry() {
    static NameRegistry instance;
    return instance;
}

class MutexObject : public KernelObject {
public:
    MutexObject(std::string name, int lockFd) : name_(std::move(name)), lockFd_(lockFd) {}

    ~MutexObject() override {
        // Closing, never LOCK_UN: a forked child may share the open file and its lock.
        if (lockFd_ >= 0) {
            close(lockFd_);
        }
        if (!name_.empty()) {
            NameRegistry& r = registry();
            std::lock_guard<std::mutex> guard(r.lock);
            auto it = r.byName.find(name_);
            if (it != r.byName.end() && it->second.expired()) {
                r.byName.erase(it);
            }
        }
    }

    MutexObject(const MutexObject&) = delete;
    MutexObject& operator=(const MutexObject&) = delete;

    void takeOwnership() {
        std::lock_guard<std::mutex> guard(lock_);
        owner_ = std::this_thread::get_id();
        ++count_;
    }

    bool release() {
        std::lock_guard<std::mutex> guard(lock_);
        if (count_ == 0 || owner_ != std::this_thread::get_id()) {
            return false;
        }
        if (--count_ == 0) {
            owner_ = std::thread::id();
        }
        return true;
    }

private:
    std::string name_;
    int lockFd_;
    std::mutex lock_;
    std::thread::id owner_;
    unsigned count_ = 0;
};

constexpr std::string_view kLocalPrefix = "Local\\";
constexpr std::string_view kGlobalPrefix = "Global\\";
// One file name holds at most NAME_MAX (255) bytes; longer escaped names become folders.
constexpr std::size_t kChunk = 200;

bool isSafeByte(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}

std::string escapeName(std::string_view name) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : name) {
        auto c = static_cast<unsigned char>(ch);
        if (isSafeByte(c)) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

struct LockPaths {
    std::string lock;
    std::string guard;
};

// The lock file and its guard for a name, creating the folders a long name needs. '~' never
// appears in an escaped name, so no name's folder can stand where another name's file does.
std::optional<LockPaths> lockPathsFor(const std::string& sessionDir, std::string_view name,
                                      DWORD& error) {
    std::string escaped = escapeName(name);
    std::string path = sessionDir + "/mutex-";
    while (escaped.size() > kChunk) {
        path += escaped.substr(0, kChunk);
        escaped.erase(0, kChunk);
        if (mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            error = win32ErrorFromErrno(errno);
            return std::nullopt;
        }
        path += '/';
    }
    path += escaped;
    return LockPaths{path + "~lock", path + "~guard"};
}

bool lockFile(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    return true;
}

int openLockFile(const std::string& path) {
    int fd;
    do {
        fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

struct SessionLock {
    int fd;
    bool existed;
};

// Takes a shared lock on the name's file and tells whether another process already had one.
// The guard makes the test and the taking one step for every process of the session: without
// it, two processes could each see the name free.
std::optional<SessionLock> lockSessionName(const LockPaths& paths, DWORD& error) {
    int guard = openLockFile(paths.guard);
    if (guard < 0 || !lockFile(guard, LOCK_EX)) {
        error = win32ErrorFromErrno(errno);
        if (guard >= 0) {
            close(guard);
        }
        return std::nullopt;
    }
    std::optional<SessionLock> result;
    int fd = openLockFile(paths.lock);
    if (fd >= 0) {
        bool alone = lockFile(fd, LOCK_EX | LOCK_NB);
        if (alone || errno == EWOULDBLOCK) {
            // Turning the exclusive lock into a shared one is not atomic; the guard covers it.
            if (lockFile(fd, LOCK_SH)) {
                result = SessionLock{fd, !alone};
            }
        }
    }
    if (!result) {
        error = win32ErrorFromErrno(errno);
        if (fd >= 0) {
            close(fd);
        }
    }
    close(guard);
    return result;
}

HANDLE failMutex(DWORD error) {
    SetLastError(error);
    return nullptr;
}

HANDLE createUnnamed(BOOL initialOwner) {
    auto object = std::make_shared<MutexObject>(std::string(), -1);
    if (initialOwner) {
        object->takeOwnership();
    }
    HANDLE handle = openHandle(object);
    if (handle != nullptr) {
        SetLastError(ERROR_SUCCESS);
    }
    return handle;
}

HANDLE createNamed(BOOL initialOwner, std::string_view name) {
    // Released after the registry's lock, as dropping the last reference takes that lock.
    std::shared_ptr<MutexObject> object;
    NameRegistry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto known = r.byName.find(std::string(name));
    if (known != r.byName.end()) {
        object = known->second.lock();
    }
    if (object) {
        HANDLE handle = openHandle(object);
        if (handle != nullptr) {
            SetLastError(ERROR_ALREADY_EXISTS);
        }
        return handle;
    }
    const std::string& sessionDir = sessionDirectory();
    if (sessionDir.empty()) {
        return failMutex(ERROR_ACCESS_DENIED);
    }
    DWORD error = ERROR_GEN_FAILURE;
    // Named in UTF-8, so that programs in either code page share a name.
    std::optional<LockPaths> paths = lockPathsFor(sessionDir, ansiToUtf8(name), error);
    std::optional<SessionLock> held = paths ? lockSessionName(*paths, error) : std::nullopt;
    if (!held) {
        return failMutex(error);
    }
    object = std::make_shared<MutexObject>(std::string(name), held->fd);
    if (initialOwner && !held->existed) {
        object->takeOwnership();
    }
    HANDLE handle = openHandle(object);
    if (handle == nullptr) {
        return nullptr;
    }
    r.byName[std::string(name)] = object;
    SetLastError(held->existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return handle;
}

}  // namespace

}  // namespace vorn::kernel

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES /*lpMutexAttributes*/, BOOL bInitialOwner,
                           LPCSTR lpName) {
    if (lpName == nullptr || lpName[0] == '\0') {
        return vorn::kernel::createUnnamed(bInitialOwner);
    }
    std::string_view name = lpName;
    if (name.size() > MAX_PATH) {
        return vorn::kernel::failMutex(ERROR_FILENAME_EXCED_RANGE);
    }
    // The session's own namespace is the one that exists here; "Global\" stays a name apart.
    std::string_view local = name;
    if (local.starts_with(vorn::kernel::kLocalPrefix)) {
        local.remove_prefix(vorn::kernel::kLocalPrefix.size());
        name = local;
    } else if (local.starts_with(vorn::kernel::kGlobalPrefix)) {
        local.remove_prefix(vorn::kernel::kGlobalPrefix.size());
    }
    if (local.find('\\') != std::string_view::npos) {
        // A backslash names a folder of the object namespace, and there are no others.
        return vorn::kernel::failMutex(ERROR_PATH_NOT_FOUND);
    }
    return vorn::kernel::createNamed(bInitialOwner, name);
}

BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    auto mutex = vorn::kernel::objectOfType<vorn::kernel::MutexObject>(hMutex);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!mutex->release()) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}
