#include "ListBoxOwnerKeys.h"

namespace vorn::user {

LRESULT ListBox_AskOwnerAboutKey(HWND listBox, UINT key, int caret) {
    HWND owner = GetParent(listBox);
    if (owner == nullptr) return kOwnerLeavesKey;
    WPARAM keyAndCaret = MAKEWPARAM(static_cast<WORD>(key), static_cast<WORD>(caret));
    LRESULT answer =
        SendMessageA(owner, WM_VKEYTOITEM, keyAndCaret, reinterpret_cast<LPARAM>(listBox));
    // The answer is an int, whatever the width of LRESULT.
    return static_cast<int>(answer);
}

}  // namespace vorn::user
