// vornconfig: the configuration program of the launcher, which starts it as Config.exe.
#include <csignal>
#include <string>
#include <vector>

#include "Commands.h"
#include "Host/Host.h"
#include "Install/UserFolder.h"
#include "Kernel/LocaleCodePage.h"
#include "Kernel/ProcessExit.h"

int main(int argc, char** argv) {
    // Its texts are in the code page of the user's locale, as the launcher's are.
    vorn::kernel::adoptLocaleCodePage();
    // A file size limit then fails the write, which is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (vorn::config::StartsTheWindow(args)) {
        // The window runs on the host the platform settings choose, as the launcher does, and
        // its exit is the last effect recorded. Installed, it edits the files of the user's
        // folder, the launcher's.
        if (!vorn::host::installFromEnvironment() || !vorn::install::enterUserFolder()) return 2;
        vorn::kernel::recordExitAtEnd();
    }
    int code = vorn::config::RunCommand(args);
    vorn::kernel::setExitCode(code);
    return code;
}
