/*
 * Compares each press with the one kept in inputState(), then overwrites that record. The call
 * changes state, so it must be made once per press, in order.
 */
#include "DoubleClick.h"

#include <cstdlib>

#include "WindowState.h"

namespace vorn::user {

namespace {

constexpr UINT kDoubleClickTime = 500;

}  // namespace

bool pressMakesDoubleClick(WPARAM button, HWND hwnd, POINT screen, DWORD tick) {
    InputState& state = inputState();
    // The rectangle is SM_CXDOUBLECLK by SM_CYDOUBLECLK, centred on the first press.
    bool near = std::abs(screen.x - state.lastPressAt.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                std::abs(screen.y - state.lastPressAt.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
    // A gap of exactly 500 still counts.
    bool soon = tick - state.lastPressTime <= GetDoubleClickTime();
    bool isDouble = state.lastPressButton == button && state.lastPressWindow == hwnd &&
                    hwnd != nullptr && near && soon;
    state.lastPressButton = button;
    // Null marks the pair as used up; the test for a non-null hwnd keeps a press on no window from
    // matching it.
    state.lastPressWindow = isDouble ? nullptr : hwnd;
    state.lastPressAt = screen;
    state.lastPressTime = tick;
    return isDouble;
}

}  // namespace vorn::user

UINT WINAPI GetDoubleClickTime() {
    return vorn::user::kDoubleClickTime;
}
