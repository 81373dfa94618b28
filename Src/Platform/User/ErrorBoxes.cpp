/*
 * Copies error boxes to standard error and remembers that one was shown. logErrorBox sets the flag
 * that exitCodeOfProgram reads once the program's entry has returned.
 */
#include "ErrorBoxes.h"

#include <cstdio>

#include "../Api/User.h"
#include "../Kernel/CodePage.h"
#include "../Kernel/ProgramName.h"
#include "MessageQueue.h"

namespace vorn::user {

namespace {

// Set once and never cleared, for the life of the process.
bool& errorBoxShown() {
    static bool shown = false;
    return shown;
}

// The box's lines joined by single spaces.
std::string oneLine(const std::string& text) {
    std::string line;
    // A space is written only when more text follows a break, so "a\r\n\r\nb" becomes "a b" and
    // breaks at either end vanish.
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
    // The terminal speaks UTF-8, as the rest of the Linux world.
    std::fprintf(stderr, "%s: %s: %s\n", vorn::kernel::programName().c_str(),
                 vorn::kernel::ansiToUtf8(title).c_str(),
                 vorn::kernel::ansiToUtf8(oneLine(text)).c_str());
    std::fflush(stderr);
}

int exitCodeOfProgram(int returned) {
    // Only a returned 0 is ever changed.
    return returned == 0 && errorBoxShown() && !queue().quitTaken() ? 1 : returned;
}

}  // namespace vorn::user
