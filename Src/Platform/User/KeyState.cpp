// Key state follows the key messages as the thread takes them from its queue, not the keyboard
// as it is now, so that a program reading Shift while it handles a Tab sees Shift as it was
// when the Tab was pressed.
#include "KeyState.h"

#include "WindowState.h"

namespace vorn::user {

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

void setKey(WPARAM virtualKey, bool down) {
    BYTE& key = inputState().keys[virtualKey & 0xFF];
    if (down && (key & kDown) == 0) key ^= kToggled;
    key = static_cast<BYTE>(down ? key | kDown : key & ~kDown);
}

}  // namespace

void noteKeyMessage(const MSG& msg) {
    // FIXME: a key message posted by a program counts as well; Windows counts only input.
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: setKey(msg.wParam, true); break;
        case WM_KEYUP:
        case WM_SYSKEYUP: setKey(msg.wParam, false); break;
        default: break;
    }
}

bool isKeyDown(int virtualKey) {
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

}  // namespace vorn::user

SHORT WINAPI GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 0xFF) return 0;
    BYTE key = vorn::user::inputState().keys[static_cast<std::size_t>(virtualKey)];
    return static_cast<SHORT>(((key & 0x80) ? 0xFF80 : 0) | (key & 0x01));
}
