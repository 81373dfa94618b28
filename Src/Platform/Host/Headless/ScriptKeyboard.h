// The headless host's keyboard: a US layout for the keys a script presses. It knows which of
// Shift and Control the script holds and types as that keyboard would: a letter small or
// capital, Control with a letter its control character, a shifted digit its symbol, and Return,
// Escape, Backspace, Tab and Space their characters; other keys type nothing.
#pragma once

#include <string>

#include "../../Api/Types.h"

namespace vorn::host {

class ScriptKeyboard {
public:
    // A key goes down: what it types.
    std::u32string press(UINT virtualKey);
    void release(UINT virtualKey);

private:
    bool shift_ = false;
    bool control_ = false;
};

}  // namespace vorn::host
