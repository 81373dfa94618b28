// The helpers that work on any parent's children by id: texts and numbers, messages, and the
// checks of buttons.
#include <climits>
#include <cstdio>
#include <optional>
#include <string>

#include "../Api/User.h"

namespace {

// Finds a dialog's children by id and turns calls on them into window texts and messages. A
// missing child gives a zero or FALSE result instead of a call on a null handle. Numbers travel as
// text: SetDlgItemInt formats one and hands it to SetDlgItemTextA, while GetDlgItemInt fetches the
// text and lets readNumber parse it. Check states live in the buttons themselves and are read and
// set by BM_GETCHECK and BM_SETCHECK.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The number as GetDlgItemInt reads it: blanks around it, a minus sign only when signed, and
// decimal digits; nothing for anything else or for a value out of the type's range.
std::optional<long long> readNumber(const std::string& text, bool isSigned) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) ++i;
    // Without isSigned the minus stays unread, so "-5" has no digits at this point and is refused.
    bool negative = isSigned && i < text.size() && text[i] == '-';
    if (negative) ++i;
    long long value = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        // Keeps the sum from overflowing: at most 4294967296 enters the next round, and ten times
        // that still fits. The exact limits wait until the sign is applied.
        if (value > static_cast<long long>(UINT_MAX) + 1) return std::nullopt;
    }
    while (i < text.size() && isBlank(text[i])) ++i;
    // "12 3" stops at the 3 and fails here.
    if (digits == 0 || i != text.size()) return std::nullopt;
    if (negative) value = -value;
    long long low = isSigned ? INT_MIN : 0;
    long long high = isSigned ? INT_MAX : static_cast<long long>(UINT_MAX);
    if (value < low || value > high) return std::nullopt;
    return value;
}

}  // namespace

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && SetWindowTextA(item, text);
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
        // Leaves the caller an empty string, not stale buffer contents.
        if (buffer != nullptr && size > 0) buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(item, buffer, size));
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr ? SendMessageA(item, msg, wParam, lParam) : 0;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    // A missing button reads as 0, the same as BST_UNCHECKED.
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

// Checks one button of the id range and unchecks the others in it.
BOOL WINAPI CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    // Checked before the loop, so a missing target leaves the other buttons as they were.
    if (GetDlgItem(dialog, checkId) == nullptr) return FALSE;
    for (int id = firstId; id <= lastId; ++id) {
        HWND item = GetDlgItem(dialog, id);
        if (item != nullptr) {
            SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
    if (translated != nullptr) *translated = FALSE;
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) return 0;
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(item)) + 1, '\0');
    // Cuts off the terminator, which readNumber would otherwise refuse as a trailing character.
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(item, text.data(), static_cast<int>(text.size()))));
    std::optional<long long> value = readNumber(text, isSigned != 0);
    if (!value) return 0;
    if (translated != nullptr) *translated = TRUE;
    // A negative value wraps: -1 comes back as 4294967295, and casting to int restores it.
    return static_cast<UINT>(*value);
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    // The longest text, "-2147483648", needs 12 bytes with its terminator.
    char text[16];
    if (isSigned) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    } else {
        std::snprintf(text, sizeof text, "%u", value);
    }
    return SetDlgItemTextA(dialog, id, text);
}
