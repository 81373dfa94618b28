// The process entry: takes the code page from the user's locale, answers --help and --version,
// chooses the host from the platform settings and the working folder (an installed program works
// in the user's own folder) and calls the program's WinMain with its instance handle; a start
// that stopped on an error ends with exit code 1.
#include <cstdint>
#include <optional>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "../Host/Host.h"
#include "../Install/UserFolder.h"
#include "../User/ErrorBoxes.h"
#include "LauncherOptions.h"
#include "LocaleCodePage.h"
#include "ProcessExit.h"

namespace {

// The instance handle of the program's own image, as Windows loads it.
HINSTANCE const kImageInstance =
    reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));

}  // namespace

int main(int argc, char** argv) {
    vorn::kernel::adoptLocaleCodePage();
    if (std::optional<int> answered = vorn::kernel::answerLauncherOptions(argc, argv)) {
        return *answered;
    }
    if (!vorn::host::installFromEnvironment() || !vorn::install::enterUserFolder()) {
        return 2;
    }
    vorn::kernel::recordExitAtEnd();
    // The launcher takes no arguments, so its command line is empty.
    char line[] = "";
    int code =
        vorn::user::exitCodeOfProgram(WinMain(kImageInstance, nullptr, line, SW_SHOWDEFAULT));
    vorn::kernel::setExitCode(code);
    return code;
}
