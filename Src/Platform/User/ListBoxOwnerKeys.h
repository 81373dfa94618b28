// A list box with LBS_WANTKEYBOARDINPUT asks its owner about each key before it acts on it
// (WM_VKEYTOITEM). The owner answers -2 when it has done all there is to do, -1 when the list
// box is to act as usual, or the index of the item the list box is to go to instead.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

inline constexpr LRESULT kOwnerHandledKey = -2;
inline constexpr LRESULT kOwnerLeavesKey = -1;

// The owner's answer about a key pressed with the caret (the focus item) at caret; -1 when the
// list box has no owner to ask.
LRESULT ListBox_AskOwnerAboutKey(HWND listBox, UINT key, int caret);

}  // namespace vorn::user
