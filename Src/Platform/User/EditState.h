// What an EDIT control keeps in its extra bytes besides its text, which is the window text:
// the caret and the selection anchor, the first character in view, the limit, the font, a few
// flags and the first bytes of a character still being typed, one LONG_PTR each.
#pragma once

#include "../Api/Gdi.h"
#include "../Api/User.h"

namespace vorn::user::edit {

enum Slot : int { kCaret, kAnchor, kFirstVisible, kLimit, kFont, kFlags, kPending, kSlotCount };

inline constexpr LONG_PTR kModified = 0x01;  // EM_GETMODIFY
inline constexpr LONG_PTR kFocused = 0x02;   // between WM_SETFOCUS and WM_KILLFOCUS
inline constexpr LONG_PTR kDragging = 0x04;  // the left button selects, the mouse captured
inline constexpr LONG_PTR kBlinking = 0x08;  // the caret's blink timer runs
inline constexpr LONG_PTR kCaretOff = 0x10;  // the caret is in the off half of its blink

inline LONG_PTR get(HWND hwnd, Slot slot) {
    return GetWindowLongPtrA(hwnd, slot * static_cast<int>(sizeof(LONG_PTR)));
}

inline void set(HWND hwnd, Slot slot, LONG_PTR value) {
    SetWindowLongPtrA(hwnd, slot * static_cast<int>(sizeof(LONG_PTR)), value);
}

inline bool hasFlag(HWND hwnd, LONG_PTR flag) {
    return (get(hwnd, kFlags) & flag) != 0;
}

inline void setFlag(HWND hwnd, LONG_PTR flag, bool on) {
    LONG_PTR flags = get(hwnd, kFlags);
    set(hwnd, kFlags, on ? flags | flag : flags & ~flag);
}

inline HFONT fontOf(HWND hwnd) {
    auto font = reinterpret_cast<HFONT>(get(hwnd, kFont));
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace vorn::user::edit
