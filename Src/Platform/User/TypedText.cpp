/*
 * Remembers the text of the latest key-down messages, finds it again from a copy of the message,
 * and turns text into character messages byte by byte.
 */
#include "TypedText.h"

#include "../Kernel/CodePage.h"

namespace vorn::user {

namespace {

// The same message: a copy of the one the thread took.
bool sameMessage(const MSG& a, const MSG& b) {
    return a.hwnd == b.hwnd && a.message == b.message && a.wParam == b.wParam &&
           a.lParam == b.lParam && a.time == b.time;
}

}  // namespace

void TypedText::taken(const MSG& keyDown, std::u32string text) {
    // The oldest entry makes room, so the seventeenth key press pushes out the first and pointers
    // from of() to it end there.
    if (taken_.size() == kKept) taken_.pop_front();
    taken_.emplace_back(keyDown, std::move(text));
}

const std::u32string* TypedText::of(const MSG& keyDown) const {
    // Newest first, so of two identical messages the later one's text is found.
    for (auto it = taken_.rbegin(); it != taken_.rend(); ++it) {
        if (sameMessage(it->first, keyDown)) return &it->second;
    }
    return nullptr;
}

std::vector<CharacterMessage> characterMessagesOf(UINT keyMessage, std::u32string_view text) {
    UINT message = keyMessage == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    std::vector<CharacterMessage> messages;
    for (char32_t c : text) {
        for (char byte : vorn::kernel::ansiFromCharacter(c)) {
            messages.push_back({message, static_cast<unsigned char>(byte)});
        }
    }
    return messages;
}

}  // namespace vorn::user
