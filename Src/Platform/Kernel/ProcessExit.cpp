/*
 * Reports the process's exit code to the host from an atexit handler; such handlers run in reverse
 * order of registration.
 */
#include "ProcessExit.h"

#include <cstdlib>

#include "../Api/Kernel.h"
#include "../Host/Host.h"

namespace vorn::kernel {

namespace {

int& exitCode() {
    static int code = 0;
    return code;
}

void recordExit() {
    vorn::host::current().record(vorn::host::Event("exit").add("code", exitCode()));
}

}  // namespace

void recordExitAtEnd() {
    std::atexit(recordExit);
}

void setExitCode(int code) {
    exitCode() = code;
}

}  // namespace vorn::kernel

void WINAPI ExitProcess(UINT code) {
    // The handler gets no status from exit, so it is stored first.
    vorn::kernel::setExitCode(static_cast<int>(code));
    std::exit(static_cast<int>(code));
}
