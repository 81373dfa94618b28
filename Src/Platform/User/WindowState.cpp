// The focus, activation and capture, and their API.
#include "WindowState.h"

#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "WindowTable.h"

namespace vorn::user {

// Made on first use and never deleted, so the reference stays valid even while static objects are
// destroyed at exit.
InputState& inputState() {
    static auto* state = new InputState();
    return *state;
}

// Clears the handles without sending any message, as the window has had its WM_NCDESTROY by then.
// A lost capture is also passed on to the host.
void forgetWindowState(HWND hwnd) {
    InputState& state = inputState();
    if (state.focus == hwnd) state.focus = nullptr;
    if (state.active == hwnd) state.active = nullptr;
    if (state.capture == hwnd) {
        state.capture = nullptr;
        vorn::host::current().captureChanged(nullptr);
    }
    if (state.foreground == hwnd) state.foreground = nullptr;
    if (state.lastPressWindow == hwnd) state.lastPressWindow = nullptr;
}

}  // namespace vorn::user

using vorn::user::inputState;

HWND WINAPI SetFocus(HWND hwnd) {
    HWND previous = inputState().focus;
    // Null is allowed and leaves no window with the focus.
    if (hwnd != nullptr && vorn::user::windows().find(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (hwnd == previous) {
        return previous;
    }
    if (previous != nullptr) {
        // The focus changes between the two messages: GetFocus still returns the old window while
        // WM_KILLFOCUS is handled, and the new one by WM_SETFOCUS.
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    }
    inputState().focus = hwnd;
    if (hwnd != nullptr) {
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

HWND WINAPI GetFocus() {
    return inputState().focus;
}

HWND WINAPI GetActiveWindow() {
    return inputState().active;
}
