/*
 * Keeps the Shift and Control state between key events and works out each pressed key's text from
 * it.
 */
#include "ScriptKeyboard.h"

#include "../../Api/User.h"

namespace vorn::host {

namespace {

// What the digits type with Shift held, from 0 to 9.
constexpr char32_t kShiftedDigits[] = U")!@#$%^&*(";

std::u32string typedBy(UINT vk, bool shift, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        // Checked before Shift, so Control wins when both are held: C gives 67 - 65 + 1 = 3.
        if (control) return std::u32string(1, static_cast<char32_t>(vk - 'A' + 1));
        return std::u32string(1, static_cast<char32_t>(shift ? vk : vk - 'A' + 'a'));
    }
    if (vk >= '0' && vk <= '9') {
        if (control) return {};
        return std::u32string(1, shift ? kShiftedDigits[vk - '0'] : static_cast<char32_t>(vk));
    }
    switch (vk) {
        case VK_RETURN:
        case VK_ESCAPE:
        case VK_BACK:
        case VK_TAB:
        // These virtual keys equal their character codes; VK_RETURN is 13, the carriage return.
        case VK_SPACE: return std::u32string(1, static_cast<char32_t>(vk));
        default: return {};
    }
}

}  // namespace

std::u32string ScriptKeyboard::press(UINT virtualKey) {
    // The state changes before the lookup and lasts until release.
    if (virtualKey == VK_SHIFT) shift_ = true;
    if (virtualKey == VK_CONTROL) control_ = true;
    return typedBy(virtualKey, shift_, control_);
}

void ScriptKeyboard::release(UINT virtualKey) {
    if (virtualKey == VK_SHIFT) shift_ = false;
    if (virtualKey == VK_CONTROL) control_ = false;
}

}  // namespace vorn::host
