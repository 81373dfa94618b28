#include "EditLines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "EditPaint.h"
#include "EditState.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

using namespace edit;

const std::string& textOf(HWND hwnd) {
    return windows().find(hwnd)->text;
}

std::size_t selectedCount(HWND hwnd) {
    auto caret = static_cast<std::size_t>(get(hwnd, kCaret));
    auto anchor = static_cast<std::size_t>(get(hwnd, kAnchor));
    return caret > anchor ? caret - anchor : anchor - caret;
}

// EM_LINELENGTH: the line's length for any character on it (the end included); for -1 the
// characters of the selection's lines left unselected.
LRESULT lineLength(HWND hwnd, WPARAM wParam) {
    std::size_t size = textOf(hwnd).size();
    auto index = static_cast<int>(wParam);
    if (index == -1) return static_cast<LRESULT>(size - std::min(size, selectedCount(hwnd)));
    if (index < 0 || static_cast<std::size_t>(index) > size) return 0;
    return static_cast<LRESULT>(size);
}

// EM_GETLINE: as many characters as the buffer's first word says, without a terminating zero;
// the number copied. A single line ignores the line number.
LRESULT getLine(HWND hwnd, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr) return 0;
    WORD room = 0;
    std::memcpy(&room, buffer, sizeof room);
    const std::string& text = textOf(hwnd);
    std::size_t count = std::min<std::size_t>(room, text.size());
    std::memcpy(buffer, text.data(), count);
    return static_cast<LRESULT>(count);
}

LRESULT scrollCaret(HWND hwnd) {
    EditLayout layout =
        Edit_Layout(hwnd, textOf(hwnd), static_cast<std::size_t>(get(hwnd, kFirstVisible)));
    auto caret = static_cast<std::size_t>(get(hwnd, kCaret));
    auto first = static_cast<LONG_PTR>(Edit_ScrollFor(layout, caret));
    if (first != get(hwnd, kFirstVisible)) {
        set(hwnd, kFirstVisible, first);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    return TRUE;
}

}  // namespace

bool Edit_IsLineMessage(UINT msg) {
    switch (msg) {
        case EM_GETLINE:
        case EM_LINELENGTH:
        case EM_LINEINDEX:
        case EM_GETLINECOUNT:
        case EM_LINEFROMCHAR:
        case EM_SCROLLCARET: return true;
        default: return false;
    }
}

LRESULT Edit_LineMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case EM_GETLINE: return getLine(hwnd, lParam);
        case EM_LINELENGTH: return lineLength(hwnd, wParam);
        // Line 0 starts at 0; -1 asks for the caret's line, which is line 0.
        case EM_LINEINDEX: return static_cast<int>(wParam) == -1 || wParam == 0 ? 0 : -1;
        case EM_GETLINECOUNT: return 1;
        case EM_LINEFROMCHAR: return 0;
        case EM_SCROLLCARET: return scrollCaret(hwnd);
        default: return 0;
    }
}

}  // namespace vorn::user
