// IsDialogMessageA and the orders it moves the focus in: the tab order (the dialog's children
// as they were made, those of a WS_EX_CONTROLPARENT child in its place) and the groups within
// it, each starting at a control with WS_GROUP. GetNextDlgTabItem and GetNextDlgGroupItem walk
// them. A control keeps the keys it asks for through WM_GETDLGCODE; a character it leaves, and
// any with Alt, picks a control by its & mnemonic (DialogMnemonics.cpp).
#include "DialogKeys.h"

#include <algorithm>
#include <vector>

#include "WindowTable.h"

namespace vorn::user {

namespace {

// The dialog's controls in tab order, at any depth below control parents.
void collectControls(HWND parent, std::vector<HWND>& out) {
    Window* window = windows().find(parent);
    if (window == nullptr) return;
    for (HWND child : window->children) {
        Window* control = windows().find(child);
        if (control == nullptr) continue;
        if ((control->exStyle & WS_EX_CONTROLPARENT) != 0 && control->visible() &&
            control->enabled()) {
            collectControls(child, out);
        } else {
            out.push_back(child);
        }
    }
}

// Whether a control can take the focus. The dialog itself may still be hidden, so the
// control's own style says whether it shows.
bool canFocus(HWND control) {
    DWORD style = styleOf(control);
    return (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

// What the control answers to WM_GETDLGCODE: the BUTTON class tells its kind by its style.
UINT dialogCode(HWND control, const MSG* msg) {
    WPARAM key = msg != nullptr ? msg->wParam : 0;
    return static_cast<UINT>(
        SendMessageA(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(msg)));
}

bool isRadio(HWND control) {
    return (dialogCode(control, nullptr) & DLGC_RADIOBUTTON) != 0;
}

// The control of the dialog that has the focus; nullptr when it is the dialog or elsewhere.
HWND focusedControl(HWND dialog) {
    HWND focus = GetFocus();
    return focus != nullptr && focus != dialog && isSelfOrDescendant(dialog, focus) ? focus
                                                                                    : nullptr;
}

// Tab into a group of radio buttons lands on its checked one.
HWND checkedInGroup(HWND dialog, HWND radio) {
    HWND candidate = radio;
    do {
        if (isRadio(candidate) && SendMessageA(candidate, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return candidate;
        }
        candidate = GetNextDlgGroupItem(dialog, candidate, FALSE);
    } while (candidate != nullptr && candidate != radio);
    return radio;
}

void moveByTab(HWND dialog, bool backwards) {
    HWND next = GetNextDlgTabItem(dialog, focusedControl(dialog), backwards);
    if (next != nullptr) focusAsTab(dialog, next);
}

// An arrow moves within the group; an automatic radio button is checked as it gets the focus.
void moveInGroup(HWND dialog, bool backwards) {
    HWND from = focusedControl(dialog);
    HWND next = GetNextDlgGroupItem(dialog, from, backwards);
    if (next == nullptr || next == from) return;
    focusDialogControl(next);
    if (isOfClass(next, "BUTTON") && (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        SendMessageA(next, BM_CLICK, 0, 0);
    }
}

void command(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Enter: the focused push button, else the default button (DM_GETDEFID), else IDOK; nothing
// when that button is disabled.
void pressDefault(HWND dialog) {
    int id = IDOK;
    HWND focus = focusedControl(dialog);
    if (focus != nullptr &&
        (dialogCode(focus, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
        id = GetDlgCtrlID(focus);
    } else {
        LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
    }
    HWND button = GetDlgItem(dialog, id);
    if (button != nullptr && !IsWindowEnabled(button)) return;
    command(dialog, id);
}

// The keys the dialog takes for itself; false when the key goes on to the control.
bool dialogKey(HWND dialog, const MSG& msg) {
    UINT code = dialogCode(msg.hwnd, &msg);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (msg.wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB) return false;
            moveByTab(dialog, GetKeyState(VK_SHIFT) < 0);
            return true;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) return false;
            moveInGroup(dialog, msg.wParam == VK_LEFT || msg.wParam == VK_UP);
            return true;
        case VK_RETURN: pressDefault(dialog); return true;
        case VK_ESCAPE: command(dialog, IDCANCEL); return true;
        default: return false;
    }
}

}  // namespace

std::vector<HWND> dialogControls(HWND dialog) {
    std::vector<HWND> controls;
    collectControls(dialog, controls);
    return controls;
}

void focusAsTab(HWND dialog, HWND control) {
    focusDialogControl(isRadio(control) ? checkedInGroup(dialog, control) : control);
}

void focusDialogControl(HWND control) {
    if (dialogCode(control, nullptr) & DLGC_HASSETSEL) {
        SendMessageA(control, EM_SETSEL, 0, -1);
    }
    SetFocus(control);
}

}  // namespace vorn::user

using vorn::user::dialogControls;

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> list = dialogControls(dialog);
    if (list.empty()) return nullptr;
    auto at = std::find(list.begin(), list.end(), control);
    std::size_t count = list.size();
    // Without a control the search starts past the end, in the direction it goes.
    std::size_t start =
        at != list.end() ? static_cast<std::size_t>(at - list.begin()) : (previous ? 0 : count - 1);
    for (std::size_t step = 1; step <= count; ++step) {
        HWND candidate = list[previous ? (start + count - step) % count : (start + step) % count];
        if ((vorn::user::styleOf(candidate) & WS_TABSTOP) && vorn::user::canFocus(candidate)) {
            return candidate;
        }
    }
    return control;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> list = dialogControls(dialog);
    if (list.empty()) return nullptr;
    auto at = std::find(list.begin(), list.end(), control);
    if (at == list.end()) at = list.begin();
    auto first = at;
    while (first != list.begin() && (vorn::user::styleOf(*first) & WS_GROUP) == 0) --first;
    auto last = at + 1;
    while (last != list.end() && (vorn::user::styleOf(*last) & WS_GROUP) == 0) ++last;
    auto count = static_cast<std::size_t>(last - first);
    auto pos = static_cast<std::size_t>(at - first);
    for (std::size_t step = 1; step <= count; ++step) {
        HWND candidate =
            *(first + static_cast<std::ptrdiff_t>(previous ? (pos + count - step) % count
                                                           : (pos + step) % count));
        if (vorn::user::canFocus(candidate)) return candidate;
    }
    return control;
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (msg == nullptr || !IsWindow(dialog) || msg->hwnd == nullptr ||
        !vorn::user::isSelfOrDescendant(dialog, msg->hwnd)) {
        return FALSE;
    }
    switch (msg->message) {
        case WM_KEYDOWN:
            if (vorn::user::dialogKey(dialog, *msg)) return TRUE;
            break;
        case WM_CHAR:
            // A character no control asks for is a mnemonic, or nothing.
            if ((vorn::user::dialogCode(msg->hwnd, msg) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) ==
                0) {
                vorn::user::selectByMnemonic(dialog, *msg);
                return TRUE;
            }
            break;
        case WM_SYSCHAR:
            if (vorn::user::selectByMnemonic(dialog, *msg)) return TRUE;
            break;
        default: break;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}
