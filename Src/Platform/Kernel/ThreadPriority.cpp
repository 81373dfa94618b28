// GetCurrentThread, GetThreadPriority, SetThreadPriority. The priority a thread was given is
// kept as Windows reports it; the thread's nice value follows where the system permits, so a
// raised priority is real when allowed and harmless when not, and restoring always works.
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "../Api/Kernel.h"

namespace {

// The pseudo-handle Windows gives for the calling thread.
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));

struct ThreadPriority {
    int level = THREAD_PRIORITY_NORMAL;
    int baseNice = 0;
    bool baseKnown = false;
};

thread_local ThreadPriority t_priority;

bool valid(int level) {
    return level == THREAD_PRIORITY_IDLE || level == THREAD_PRIORITY_TIME_CRITICAL ||
           (level >= THREAD_PRIORITY_LOWEST && level <= THREAD_PRIORITY_HIGHEST);
}

}  // namespace

HANDLE WINAPI GetCurrentThread() {
    return kCurrentThread;
}

int WINAPI GetThreadPriority(HANDLE thread) {
    if (thread != kCurrentThread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    return t_priority.level;
}

BOOL WINAPI SetThreadPriority(HANDLE thread, int level) {
    if (thread != kCurrentThread) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!valid(level)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto tid = static_cast<id_t>(syscall(SYS_gettid));
    if (!t_priority.baseKnown) {
        t_priority.baseNice = getpriority(PRIO_PROCESS, tid);
        t_priority.baseKnown = true;
    }
    // Two nice steps per Windows level; lowering the nice value needs privilege and may fail.
    int nice = t_priority.baseNice - 2 * level;
    setpriority(PRIO_PROCESS, tid, nice < -20 ? -20 : (nice > 19 ? 19 : nice));
    t_priority.level = level;
    return TRUE;
}
