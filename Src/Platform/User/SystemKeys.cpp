// Alt going down is itself a system key; going up it is one only when no other key went down
// while it was held, which is how Windows tells Alt tapped (for the menu) from Alt used with a
// key. Control with Alt makes ordinary key messages, as it does for AltGr.
// FIXME: of the system keys DefWindowProcA takes only Alt+F4; F10 opens no menu (there is none).
#include "SystemKeys.h"

namespace vorn::user {

namespace {

constexpr UINT kVkF10 = VK_F1 + 9;
constexpr LPARAM kAltContext = 1 << 29;
constexpr LPARAM kGoingUp = static_cast<LPARAM>(0xC0000000u);

bool controlHeld(const InputState& state) {
    return (state.heldKeys & MK_CONTROL) != 0;
}

}  // namespace

KeyMessage keyMessageFor(InputState& state, UINT virtualKey, bool down) {
    bool alt = virtualKey == VK_MENU;
    if (down) {
        state.altAlone = alt ? !state.altHeld || state.altAlone : false;
        state.altHeld = state.altHeld || alt;
    }
    bool withAlt = state.altHeld && !controlHeld(state);
    bool altLetGo = alt && !down;
    bool system = altLetGo ? withAlt && state.altAlone
                           : withAlt || (virtualKey == kVkF10 && !controlHeld(state));
    LPARAM lParam = 1 | (state.altHeld && !altLetGo ? kAltContext : 0) | (down ? 0 : kGoingUp);
    if (altLetGo) forgetSystemKeys(state);
    UINT message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    return {message, lParam};
}

void forgetSystemKeys(InputState& state) {
    state.altHeld = false;
    state.altAlone = false;
}

}  // namespace vorn::user
