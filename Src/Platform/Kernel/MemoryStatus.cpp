// GlobalMemoryStatus and GlobalMemoryStatusEx from the host's memory figures (on Linux the
// kernel's MemTotal and MemAvailable). The load is the share in use, in percent.
#include <algorithm>
#include <limits>

#include "../Api/Kernel.h"
#include "../Host/Host.h"

namespace vorn::kernel {

namespace {

MEMORYSTATUSEX currentStatus() {
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    std::optional<vorn::host::MemoryFigures> figures = vorn::host::current().statistics().memory();
    if (!figures || figures->totalBytes == 0) {
        return status;
    }
    std::uint64_t total = figures->totalBytes;
    std::uint64_t available = std::min(figures->availableBytes, total);
    status.dwMemoryLoad = static_cast<DWORD>((total - available) * 100 / total);
    status.ullTotalPhys = total;
    status.ullAvailPhys = available;
    // No page file; the address space is what a process of this build can address.
    status.ullTotalVirtual = std::numeric_limits<SIZE_T>::max();
    status.ullAvailVirtual = std::numeric_limits<SIZE_T>::max();
    return status;
}

SIZE_T capped(DWORDLONG value) {
    return static_cast<SIZE_T>(std::min<DWORDLONG>(value, std::numeric_limits<SIZE_T>::max()));
}

}  // namespace

}  // namespace vorn::kernel

void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS lpBuffer) {
    if (lpBuffer == nullptr) {
        return;
    }
    MEMORYSTATUSEX wide = vorn::kernel::currentStatus();
    lpBuffer->dwLength = sizeof *lpBuffer;
    lpBuffer->dwMemoryLoad = wide.dwMemoryLoad;
    lpBuffer->dwTotalPhys = vorn::kernel::capped(wide.ullTotalPhys);
    lpBuffer->dwAvailPhys = vorn::kernel::capped(wide.ullAvailPhys);
    lpBuffer->dwTotalPageFile = vorn::kernel::capped(wide.ullTotalPageFile);
    lpBuffer->dwAvailPageFile = vorn::kernel::capped(wide.ullAvailPageFile);
    lpBuffer->dwTotalVirtual = vorn::kernel::capped(wide.ullTotalVirtual);
    lpBuffer->dwAvailVirtual = vorn::kernel::capped(wide.ullAvailVirtual);
}

BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX lpBuffer) {
    if (lpBuffer == nullptr || lpBuffer->dwLength != sizeof *lpBuffer) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *lpBuffer = vorn::kernel::currentStatus();
    return TRUE;
}
