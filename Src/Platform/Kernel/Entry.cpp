// The process entry: chooses the host from the platform settings and calls the program's
// WinMain with its instance handle and command line.
#include <string>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Host/Host.h"
#include "ProcessExit.h"

namespace {

// The instance handle of the program's own image, as Windows loads it.
HINSTANCE const kImageInstance =
    reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));

std::string commandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    return line;
}

}  // namespace

int main(int argc, char** argv) {
    if (!vorn::host::installFromEnvironment()) {
        return 2;
    }
    vorn::kernel::recordExitAtEnd();
    std::string line = commandLine(argc, argv);
    int code = WinMain(kImageInstance, nullptr, line.data(), SW_SHOWDEFAULT);
    vorn::kernel::setExitCode(code);
    return code;
}
