// The active window and the foreground. A window of another program is represented by a
// handle that names no window of ours; clicking outside our windows gives it the foreground.
#pragma once

#include "../Api/User.h"
#include "ForeignWindows.h"

namespace vorn::user {

// Makes the top-level window of hwnd the active and foreground window, with WM_ACTIVATE to the
// window losing and the window gaining it (state WA_ACTIVE or WA_CLICKACTIVE).
void activate(HWND hwnd, WORD state);
// The foreground goes to another program.
void deactivateToOutside();

// A top-level window that is shown is activated unless the command says not to; the active
// window that is hidden hands activation to its owner, or to another program.
void activationAfterShow(HWND hwnd, int command);

}  // namespace vorn::user
