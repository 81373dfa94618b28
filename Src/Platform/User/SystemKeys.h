// The system keys: a key pressed while Alt is held (without Control), and F10, makes
// WM_SYSKEYDOWN and WM_SYSKEYUP instead of WM_KEYDOWN and WM_KEYUP, as the input comes, before
// any program reads it; what such a key types TranslateMessage makes WM_SYSCHAR.
#pragma once

#include "WindowState.h"

namespace vorn::user {

struct KeyMessage {
    UINT message;
    LPARAM lParam;  // a repeat count of 1, bit 29 while Alt is held, bits 30 and 31 going up
};

// The message of a key going down or up; notes Alt in the state.
KeyMessage keyMessageFor(InputState& state, UINT virtualKey, bool down);

// The keyboard went to another program: whatever was held is let go there.
void forgetSystemKeys(InputState& state);

}  // namespace vorn::user
