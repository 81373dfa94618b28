// Handles that stand for windows of other programs. They name no window of ours (IsWindow says
// no), so nothing is ever sent to them; they only answer who holds something.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

// Another program's window, as GetForegroundWindow reports it.
HWND foreignWindow();
// The system's taskbar, as the shell names it when it holds an edge's autohide place.
HWND taskbarWindow();

}  // namespace vorn::user
