// Keys as the layer knows them: X keysyms to Windows virtual-key codes, and the ANSI character
// a key press types.
#pragma once

#include <X11/Xlib.h>

#include <optional>

#include "../../Api/Types.h"

namespace vorn::host {

struct TypedKey {
    UINT virtualKey = 0;                 // 0: a key the layer has no code for
    std::optional<unsigned char> typed;  // to be sent as a character of its own
};

// Reads a KeyPress or KeyRelease. The character comes only for keys that TranslateMessage
// makes none of, so that each keystroke types once.
TypedKey translateKey(XKeyEvent& event);

}  // namespace vorn::host
