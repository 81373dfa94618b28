// ExitWindowsEx: the request goes to the host, which asks the desktop's login manager (or, on the
// headless host, only records it). The machine going down ends this process from outside.
#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Host/Host.h"

BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason) {
    (void)dwReason;
    constexpr UINT kKnown = EWX_SHUTDOWN | EWX_REBOOT | EWX_FORCE | EWX_POWEROFF | EWX_FORCEIFHUNG;
    if ((uFlags & ~kKnown) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD error = vorn::host::current().endSession(uFlags);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}
