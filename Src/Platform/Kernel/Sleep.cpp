// Sleep really waits: the modules use it for pauses a person sees, not for the virtual clock.
#include <sched.h>

#include <cerrno>
#include <ctime>

#include "../Api/Kernel.h"

namespace {

constexpr DWORD kInfinite = 0xFFFFFFFF;

void sleepFor(timespec wanted) {
    timespec left{};
    while (nanosleep(&wanted, &left) != 0 && errno == EINTR) {
        wanted = left;
    }
}

}  // namespace

void WINAPI Sleep(DWORD dwMilliseconds) {
    if (dwMilliseconds == 0) {
        // Gives the rest of the time slice to another ready thread, as on Windows.
        sched_yield();
        return;
    }
    if (dwMilliseconds == kInfinite) {
        for (;;) {
            sleepFor(timespec{.tv_sec = 86400, .tv_nsec = 0});
        }
    }
    sleepFor(timespec{.tv_sec = static_cast<time_t>(dwMilliseconds / 1000),
                      .tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000L});
}
