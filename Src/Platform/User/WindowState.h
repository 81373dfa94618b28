// The thread's input state: the focus, the active window and the mouse capture.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND foreground = nullptr;  // ours, or none while another program has it
    HCURSOR cursor = nullptr;
    bool leftButtonDown = false;
};

InputState& inputState();

// Drops every reference to a window that is going away.
void forgetWindowState(HWND hwnd);

}  // namespace vorn::user
