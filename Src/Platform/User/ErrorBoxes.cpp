#include "ErrorBoxes.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "../Api/User.h"
#include "MessageQueue.h"

namespace vorn::user {

namespace {

bool& errorBoxShown() {
    static bool shown = false;
    return shown;
}

// The program's own name, also when it was started through a link such as Config.exe.
std::string programName() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(program_invocation_short_name) : self.filename().string();
}

// The box's lines joined by single spaces.
std::string oneLine(const std::string& text) {
    std::string line;
    bool breakPending = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') {
            breakPending = !line.empty();
            continue;
        }
        if (breakPending) line += ' ';
        breakPending = false;
        line += c;
    }
    return line;
}

}  // namespace

void logErrorBox(const std::string& title, const std::string& text, UINT type) {
    UINT icon = type & MB_ICONMASK;
    if (icon != MB_ICONHAND && icon != MB_ICONEXCLAMATION) {
        return;
    }
    errorBoxShown() = true;
    std::fprintf(stderr, "%s: %s: %s\n", programName().c_str(), title.c_str(),
                 oneLine(text).c_str());
    std::fflush(stderr);
}

int exitCodeOfProgram(int returned) {
    return returned == 0 && errorBoxShown() && !queue().quitTaken() ? 1 : returned;
}

}  // namespace vorn::user
