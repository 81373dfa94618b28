// The thread's input state: the focus, the active window and the mouse capture.
#pragma once

#include <array>

#include "../Api/User.h"

namespace vorn::user {

struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND foreground = nullptr;  // ours, or none while another program has it
    HCURSOR cursor = nullptr;
    bool leftButtonDown = false;
    // The last press of the left button, the first of a double click if another comes soon
    // and near enough (DoubleClick.h).
    HWND lastPressWindow = nullptr;
    POINT lastPressAt{0, 0};
    DWORD lastPressTime = 0;
    // Each virtual key as the thread has read its messages: 0x80 while down, 0x01 toggled.
    std::array<BYTE, 256> keys{};
};

InputState& inputState();

// Drops every reference to a window that is going away.
void forgetWindowState(HWND hwnd);

}  // namespace vorn::user
