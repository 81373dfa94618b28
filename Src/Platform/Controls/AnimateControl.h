// The animation control's window class, which joins the system classes.
#pragma once

#include "../Api/User.h"

namespace vorn::controls {

LRESULT CALLBACK Animate_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vorn::controls
