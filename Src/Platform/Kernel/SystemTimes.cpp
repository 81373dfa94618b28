// GetSystemTimes from the host's processor times (on Linux the kernel's /proc/stat). The layer
// counts all busy time as user time; kernel time is the idle time, which Windows includes in it.
#include "../Api/Kernel.h"
#include "../Host/Host.h"

namespace {

FILETIME fileTimeOf(std::uint64_t units) {
    return {static_cast<DWORD>(units & 0xFFFFFFFFu), static_cast<DWORD>(units >> 32)};
}

}  // namespace

BOOL WINAPI GetSystemTimes(LPFILETIME lpIdleTime, LPFILETIME lpKernelTime, LPFILETIME lpUserTime) {
    std::optional<vorn::host::ProcessorTimes> times =
        vorn::host::current().statistics().processorTimes();
    if (!times) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (lpIdleTime != nullptr) *lpIdleTime = fileTimeOf(times->idle);
    if (lpKernelTime != nullptr) *lpKernelTime = fileTimeOf(times->idle);
    if (lpUserTime != nullptr) *lpUserTime = fileTimeOf(times->busy);
    return TRUE;
}
