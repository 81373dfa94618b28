// Error boxes outside the screen: each one's text also goes to standard error, so that a program
// started by the session has its failures in the journal, and a start that stopped at one ends
// with a failing exit code.
#pragma once

#include <string>

#include "../Api/Types.h"

namespace vorn::user {

// Writes "<program>: <title>: <text>" on one line when the box shows a stop or warning icon.
void logErrorBox(const std::string& title, const std::string& text, UINT type);

// The process's exit code for what the program's entry returned: 1 instead of 0 when an error
// box was shown and the program's message loop never took WM_QUIT (the start stopped on the
// error); otherwise the code as it is, so a second instance that simply leaves still ends with 0.
int exitCodeOfProgram(int returned);

}  // namespace vorn::user
