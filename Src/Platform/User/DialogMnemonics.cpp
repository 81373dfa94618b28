// The & mnemonics of a dialog's controls: the character after a lone & in the text of a button
// or a label ("&&" draws an & and is none). A WM_SYSCHAR, or a WM_CHAR the focused control does
// not ask for, picks the next control after the focus whose mnemonic it is, case aside; hidden
// and disabled controls have none, nor SS_NOPREFIX statics. A unique push button is clicked, a
// check box or radio button focused and clicked; a label or group box gives the focus to the
// next tab stop after it. When several controls share the letter, each press moves on to the
// next of them and a button is only focused.
#include <algorithm>
#include <string>
#include <vector>

#include "DialogKeys.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

enum class Mnemonic { None, Label, Button };

UINT dialogCodeOf(HWND control) {
    return static_cast<UINT>(SendMessageA(control, WM_GETDLGCODE, 0, 0));
}

// The styles of STATIC that draw their text with & prefixes.
bool drawsPrefixes(DWORD style) {
    if (style & SS_NOPREFIX) return false;
    switch (style & SS_TYPEMASK) {
        case SS_LEFT:
        case SS_CENTER:
        case SS_RIGHT:
        case SS_SIMPLE:
        case SS_LEFTNOWORDWRAP: return true;
        default: return false;
    }
}

// What the control's mnemonic would do, by what it tells the dialog manager it is.
Mnemonic kindOf(HWND control) {
    UINT code = dialogCodeOf(control);
    if (code & DLGC_STATIC) {
        return !isOfClass(control, "STATIC") || drawsPrefixes(styleOf(control)) ? Mnemonic::Label
                                                                                : Mnemonic::None;
    }
    constexpr UINT kButtons =
        DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON;
    return (code & kButtons) != 0 ? Mnemonic::Button : Mnemonic::None;
}

// Letters compared case aside, in the ANSI code page: ASCII and the Latin-1 letters.
unsigned char folded(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    return c;
}

// The character after the first lone & of the text, folded; 0 when there is none.
unsigned char mnemonicOf(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return folded(static_cast<unsigned char>(text[i + 1]));
    }
    return 0;
}

std::string textOf(HWND hwnd) {
    std::string text(static_cast<std::size_t>(std::max(GetWindowTextLengthA(hwnd), 0)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool hasMnemonic(HWND control, unsigned char wanted) {
    DWORD style = styleOf(control);
    if ((style & WS_VISIBLE) == 0 || (style & WS_DISABLED) != 0) return false;
    return kindOf(control) != Mnemonic::None && mnemonicOf(textOf(control)) == wanted;
}

// Where the search starts: the control that has the focus or holds it, else before the first.
std::size_t focusIndex(HWND dialog, const std::vector<HWND>& controls) {
    for (HWND at = GetFocus(); at != nullptr && at != dialog; at = GetParent(at)) {
        auto found = std::find(controls.begin(), controls.end(), at);
        if (found != controls.end()) return static_cast<std::size_t>(found - controls.begin());
    }
    return controls.size() - 1;
}

void select(HWND dialog, HWND control, bool unique) {
    if (kindOf(control) == Mnemonic::Label) {
        HWND next = GetNextDlgTabItem(dialog, control, FALSE);
        if (next != nullptr && next != control) focusAsTab(dialog, next);
        return;
    }
    focusDialogControl(control);
    if (unique) SendMessageA(control, BM_CLICK, 0, 0);
}

}  // namespace

bool selectByMnemonic(HWND dialog, const MSG& msg) {
    unsigned char wanted = folded(static_cast<unsigned char>(msg.wParam & 0xFF));
    if (wanted == 0 || (msg.message != WM_CHAR && msg.message != WM_SYSCHAR)) return false;
    std::vector<HWND> controls = dialogControls(dialog);
    if (controls.empty()) return false;
    std::size_t start = focusIndex(dialog, controls);
    std::vector<HWND> matches;
    for (std::size_t step = 1; step <= controls.size(); ++step) {
        HWND candidate = controls[(start + step) % controls.size()];
        if (hasMnemonic(candidate, wanted)) matches.push_back(candidate);
    }
    if (matches.empty()) return false;
    select(dialog, matches.front(), matches.size() == 1);
    return true;
}

}  // namespace vorn::user
