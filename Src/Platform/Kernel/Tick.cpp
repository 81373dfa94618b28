/*
 * Passes on the current host's tick count and keeps no clock here.
 */
#include "../Api/Kernel.h"
#include "../Host/Host.h"

DWORD WINAPI GetTickCount() {
    return vorn::host::current().tickCount();
}
