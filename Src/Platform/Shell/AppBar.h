// The appbar manager's entry points for the rest of the layer (SHAppBarMessage is the API's).
#pragma once

#include "../Api/Types.h"

namespace vorn::shell {

// The window is being destroyed: drop its registration and give back its strip, as the shell
// does for an appbar whose window is gone. DestroyWindow calls it.
void forgetAppBar(HWND window);

// No appbars, no autohide bars. For test harnesses running many cases in one process.
void resetAppBarsForTests();

}  // namespace vorn::shell
