// The thread's input state: the focus, the active window and the mouse capture.
#pragma once

#include <array>
#include <optional>

#include "../Api/User.h"

namespace vorn::user {

struct InputState {
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND foreground = nullptr;  // ours, or none while another program has it
    HCURSOR cursor = nullptr;
    // The MK_ flags of the mouse buttons, Shift and Control held, as the input has come.
    WPARAM heldKeys = 0;
    // The last press of a mouse button (its MK_ flag), the first of a double click if another
    // of the same button comes soon and near enough (DoubleClick.h).
    WPARAM lastPressButton = 0;
    HWND lastPressWindow = nullptr;
    POINT lastPressAt{0, 0};
    DWORD lastPressTime = 0;
    // Each virtual key as the thread has read its messages: 0x80 while down, 0x01 toggled.
    std::array<BYTE, 256> keys{};
    // Alt held as the input has come, and whether no other key has gone down since it did:
    // what makes the system key messages (SystemKeys.h).
    bool altHeld = false;
    bool altAlone = false;
    // The caret's blink time as SetCaretBlinkTime set it; none: the desktop's.
    std::optional<UINT> caretBlinkTime;
};

InputState& inputState();

// Drops every reference to a window that is going away.
void forgetWindowState(HWND hwnd);

}  // namespace vorn::user
