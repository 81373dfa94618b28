// The end of the process: its exit code, recorded as the last effect after every exit handler
// that the program registered.
#pragma once

namespace vorn::kernel {

// Registers the handler that records the exit; call before the program registers its own.
void recordExitAtEnd();
void setExitCode(int code);

}  // namespace vorn::kernel
