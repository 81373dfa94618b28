/*
 * Moves text to and from the clipboard in global memory blocks. Each function that opens the
 * clipboard closes it before returning.
 */
#include "EditClipboard.h"

#include <cstring>

#include "../Api/Kernel.h"

namespace vorn::user {

bool Edit_PutOnClipboard(HWND hwnd, std::string_view text) {
    // The block is filled before the clipboard is opened and emptied, so a failed allocation
    // leaves the old contents alone.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (block == nullptr) return false;
    auto* chars = static_cast<char*>(GlobalLock(block));
    std::memcpy(chars, text.data(), text.size());
    chars[text.size()] = '\0';
    GlobalUnlock(block);
    if (!OpenClipboard(hwnd)) {
        GlobalFree(block);
        return false;
    }
    // Once the clipboard has it, the block is the clipboard's to free.
    bool put = EmptyClipboard() && SetClipboardData(CF_TEXT, block) != nullptr;
    if (!put) GlobalFree(block);
    CloseClipboard();
    return put;
}

std::optional<std::string> Edit_ClipboardText(HWND hwnd) {
    if (!OpenClipboard(hwnd)) return std::nullopt;
    std::optional<std::string> text;
    // The clipboard's own block, read before it closes.
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const auto* chars = static_cast<const char*>(GlobalLock(data))) {
            // The block's size bounds the search for the zero, and the copy outlives the
            // unlocking.
            text = std::string(chars, strnlen(chars, GlobalSize(data)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

}  // namespace vorn::user
