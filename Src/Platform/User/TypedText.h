// What each key press typed, kept beside its key-down message: the host hands the text over with
// the key (the desktop's keyboard layout and input method made it), the queue carries it with
// the WM_KEYDOWN or WM_SYSKEYDOWN, and once the thread takes the message the text is kept here,
// keyed by the message, for TranslateMessage. The message the program sees has no field for it.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "../Api/User.h"

namespace vorn::user {

class TypedText {
public:
    // The thread took a key-down message that typed this text.
    void taken(const MSG& keyDown, std::u32string text);
    // The text of a key-down message the thread took, the latest one that matches (empty for
    // one that typed nothing, such as a program's own post); nullptr for a message the thread
    // never took or took too long ago.
    const std::u32string* of(const MSG& keyDown) const;
    void clear() { taken_.clear(); }

    // As many key presses as a loop may take before it translates the first (nested loops).
    static constexpr std::size_t kKept = 16;

private:
    std::deque<std::pair<MSG, std::u32string>> taken_;
};

// The character messages of a key-down message's text in the active code page: one WM_CHAR (or
// WM_SYSCHAR for WM_SYSKEYDOWN) per byte, a lead byte first, as Windows sends them to an ANSI
// window; a character the code page lacks sends nothing.
struct CharacterMessage {
    UINT message;
    WPARAM code;
};
std::vector<CharacterMessage> characterMessagesOf(UINT keyMessage, std::u32string_view text);

}  // namespace vorn::user
