// The BUTTON control's behaviour: pushing with the mouse (captured, released over the button to
// click) and the space bar, focus, owner drawing through WM_DRAWITEM, check boxes (two- and
// three-state, automatic or left to the parent), radio buttons (automatic ones checked one in
// their group; drawn pushed in when BS_PUSHLIKE), group boxes that only frame their siblings,
// and the BM_ messages. Its look is ButtonPaint's; start reading at Button_Proc.
#include <algorithm>
#include <vector>

#include "../Host/Host.h"
#include "ButtonPaint.h"
#include "SystemClasses.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// The extra bytes: the state word (BST_PUSHED and BST_FOCUS as BM_GETSTATE reports them, and
// what holds the button down) and the font from WM_SETFONT.
constexpr int kStateSlot = 0;
constexpr int kFontSlot = sizeof(LONG_PTR);
constexpr UINT kHeldByMouse = 0x0100;
constexpr UINT kHeldBySpace = 0x0200;

UINT stateOf(HWND hwnd) {
    return static_cast<UINT>(GetWindowLongPtrA(hwnd, kStateSlot));
}

void setStateBits(HWND hwnd, UINT bits, bool on) {
    UINT state = stateOf(hwnd);
    SetWindowLongPtrA(hwnd, kStateSlot, static_cast<LONG_PTR>(on ? state | bits : state & ~bits));
}

DWORD typeOf(HWND hwnd) {
    return styleOf(hwnd) & BS_TYPEMASK;
}

bool ownerDrawn(HWND hwnd) {
    return typeOf(hwnd) == BS_OWNERDRAW;
}

bool isRadio(HWND hwnd) {
    DWORD type = typeOf(hwnd);
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool isThreeState(HWND hwnd) {
    DWORD type = typeOf(hwnd);
    return type == BS_3STATE || type == BS_AUTO3STATE;
}

bool isCheckBox(HWND hwnd) {
    DWORD type = typeOf(hwnd);
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || isThreeState(hwnd);
}

// The buttons that keep a check: BM_GETCHECK and BM_SETCHECK mean something to them.
bool keepsCheck(HWND hwnd) {
    return isRadio(hwnd) || isCheckBox(hwnd);
}

bool isGroupBox(HWND hwnd) {
    return typeOf(hwnd) == BS_GROUPBOX;
}

bool pushLike(HWND hwnd) {
    return (styleOf(hwnd) & BS_PUSHLIKE) != 0;
}

bool inside(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT p{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    return PtInRect(&client, p) != 0;
}

// The owner draws the button itself, told what changed and how the button stands.
void sendDrawItem(HWND hwnd, HDC hdc, UINT action) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    UINT state = stateOf(hwnd);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemAction = action;
    item.itemState = ((state & BST_PUSHED) ? ODS_SELECTED : 0) |
                     ((state & BST_FOCUS) ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    GetClientRect(hwnd, &item.rcItem);
    SendMessageA(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

// The parent's brush for a check box, radio button or group box (they ask as static controls
// do), else the face colour.
HBRUSH backgroundBrush(HWND hwnd, HDC hdc) {
    HWND parent = GetParent(hwnd);
    auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageA(
                                         parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                         reinterpret_cast<LPARAM>(hwnd)))
                                   : nullptr;
    return brush != nullptr ? brush : GetSysColorBrush(COLOR_BTNFACE);
}

void draw(HWND hwnd, HDC hdc, UINT action) {
    if (ownerDrawn(hwnd)) {
        sendDrawItem(hwnd, hdc, action);
        return;
    }
    UINT state = stateOf(hwnd);
    auto font = reinterpret_cast<HFONT>(GetWindowLongPtrA(hwnd, kFontSlot));
    UINT enabled = IsWindowEnabled(hwnd) ? 0 : kButtonLookDisabled;
    if (isGroupBox(hwnd)) {
        Button_PaintGroup(hwnd, hdc, enabled, font, backgroundBrush(hwnd, hdc));
        return;
    }
    bool plainMark = keepsCheck(hwnd) && !pushLike(hwnd);
    if (plainMark) {
        UINT look = ((state & BST_PUSHED) ? kButtonLookPushed : 0) |
                    ((state & BST_FOCUS) ? kButtonLookFocused : 0) |
                    ((state & BST_CHECKED) ? kButtonLookChecked : 0) |
                    ((state & BST_INDETERMINATE) ? kButtonLookIndeterminate : 0) |
                    ((styleOf(hwnd) & BS_LEFTTEXT) ? kButtonLookLeftText : 0) |
                    (isRadio(hwnd) ? kButtonLookRadio : 0) | enabled;
        Button_PaintCheck(hwnd, hdc, look, font, backgroundBrush(hwnd, hdc));
        return;
    }
    // A push-like radio button or check box that is checked stays pushed in.
    bool down = (state & BST_PUSHED) != 0 || (pushLike(hwnd) && (state & BST_CHECKED) != 0);
    UINT look = (down ? kButtonLookPushed : 0) | ((state & BST_FOCUS) ? kButtonLookFocused : 0) |
                (typeOf(hwnd) == BS_DEFPUSHBUTTON ? kButtonLookDefault : 0) | enabled;
    Button_PaintPush(hwnd, hdc, look, font);
}

// A change of state shows at once, as the real control draws it from the message that caused it.
void redraw(HWND hwnd, UINT action) {
    if (!IsWindowVisible(hwnd)) return;
    HDC hdc = GetDC(hwnd);
    draw(hwnd, hdc, action);
    ReleaseDC(hwnd, hdc);
}

void setPushed(HWND hwnd, bool pushed) {
    if (((stateOf(hwnd) & BST_PUSHED) != 0) == pushed) return;
    setStateBits(hwnd, BST_PUSHED, pushed);
    redraw(hwnd, ODA_SELECT);
}

constexpr UINT kCheckBits = BST_CHECKED | BST_INDETERMINATE;

// BST_UNCHECKED, BST_CHECKED or (three-state check boxes only) BST_INDETERMINATE.
void setCheck(HWND hwnd, UINT check) {
    if ((stateOf(hwnd) & kCheckBits) == check) return;
    setStateBits(hwnd, kCheckBits, false);
    setStateBits(hwnd, check, true);
    redraw(hwnd, ODA_SELECT);
}

void setChecked(HWND hwnd, bool checked) {
    setCheck(hwnd, checked ? BST_CHECKED : BST_UNCHECKED);
}

// What BM_SETCHECK's wParam comes to for this button.
UINT checkFor(HWND hwnd, WPARAM wParam) {
    if (wParam == BST_INDETERMINATE && isThreeState(hwnd)) return BST_INDETERMINATE;
    return wParam != BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED;
}

// An automatic check box moves on to its next state: unchecked, checked and, with three
// states, indeterminate.
void advanceCheck(HWND hwnd) {
    UINT check = stateOf(hwnd) & kCheckBits;
    if (typeOf(hwnd) == BS_AUTOCHECKBOX) {
        setCheck(hwnd, check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED);
    } else if (typeOf(hwnd) == BS_AUTO3STATE) {
        setCheck(hwnd, check == BST_UNCHECKED ? BST_CHECKED
                       : check == BST_CHECKED ? BST_INDETERMINATE
                                              : BST_UNCHECKED);
    }
}

// An automatic radio button checks itself and unchecks the other radio buttons of its group:
// the siblings from the nearest one with WS_GROUP at or before it up to the next one with
// WS_GROUP, in the order they were made.
void checkInGroup(HWND hwnd) {
    Window* window = windows().find(hwnd);
    Window* parent = window != nullptr ? windows().find(window->parent) : nullptr;
    if (parent == nullptr) {
        setChecked(hwnd, true);
        return;
    }
    std::vector<HWND> siblings = parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    auto first = at;
    while (first != siblings.begin() && (styleOf(*first) & WS_GROUP) == 0) --first;
    auto last = at + 1;
    while (last != siblings.end() && (styleOf(*last) & WS_GROUP) == 0) ++last;
    for (auto it = first; it != last; ++it) {
        Window* sibling = windows().find(*it);
        if (*it != hwnd && sibling != nullptr && sibling->cls->proc == Button_Proc &&
            isRadio(*it)) {
            SendMessageA(*it, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
    setChecked(hwnd, true);
}

void notifyClicked(HWND hwnd) {
    if (typeOf(hwnd) == BS_AUTORADIOBUTTON) checkInGroup(hwnd);
    advanceCheck(hwnd);
    Window* window = windows().find(hwnd);
    if (window != nullptr && window->parent != nullptr) {
        SendMessageA(window->parent, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(window->id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

void releaseMouse(HWND hwnd) {
    setStateBits(hwnd, kHeldByMouse, false);
    if (inputState().capture == hwnd) {
        inputState().capture = nullptr;
        vorn::host::current().captureChanged(nullptr);
    }
}

LRESULT onMouse(HWND hwnd, UINT msg, LPARAM lParam) {
    UINT state = stateOf(hwnd);
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            SetFocus(hwnd);
            if (inputState().capture != hwnd) {
                inputState().capture = hwnd;
                vorn::host::current().captureChanged(hwnd);
            }
            setStateBits(hwnd, kHeldByMouse, true);
            setPushed(hwnd, true);
            break;
        case WM_MOUSEMOVE:
            if (state & kHeldByMouse) setPushed(hwnd, inside(hwnd, lParam));
            break;
        case WM_LBUTTONUP: {
            if ((state & kHeldByMouse) == 0) break;
            releaseMouse(hwnd);
            bool click = (state & BST_PUSHED) != 0 && inside(hwnd, lParam);
            setPushed(hwnd, false);
            if (click) notifyClicked(hwnd);
            break;
        }
        default: break;
    }
    return 0;
}

LRESULT onKey(HWND hwnd, UINT msg, WPARAM key) {
    UINT state = stateOf(hwnd);
    if (key != VK_SPACE) return 0;
    if (msg == WM_KEYDOWN && (state & kHeldByMouse) == 0) {
        setStateBits(hwnd, kHeldBySpace, true);
        setPushed(hwnd, true);
    } else if (msg == WM_KEYUP && (state & kHeldBySpace) != 0) {
        setStateBits(hwnd, kHeldBySpace, false);
        setPushed(hwnd, false);
        notifyClicked(hwnd);
    }
    return 0;
}

void onFocus(HWND hwnd, bool gained) {
    setStateBits(hwnd, BST_FOCUS, gained);
    if (!gained && (stateOf(hwnd) & (kHeldByMouse | kHeldBySpace)) != 0) {
        releaseMouse(hwnd);
        setStateBits(hwnd, kHeldBySpace, false);
        setPushed(hwnd, false);
    }
    redraw(hwnd, ODA_FOCUS);
}

}  // namespace

// What the dialog manager is told the button is.
LRESULT dialogCode(HWND hwnd) {
    switch (typeOf(hwnd)) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
    }
}

LRESULT CALLBACK Button_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A group box only frames its siblings: the mouse goes through it and the keys never come.
    if (isGroupBox(hwnd)) {
        switch (msg) {
            case WM_NCHITTEST: return HTTRANSPARENT;
            case WM_LBUTTONDOWN:
            case WM_LBUTTONDBLCLK:
            case WM_MOUSEMOVE:
            case WM_LBUTTONUP:
            case WM_KEYDOWN:
            case WM_KEYUP:
            case BM_CLICK: return 0;
            default: break;
        }
    }
    switch (msg) {
        case WM_GETDLGCODE: return dialogCode(hwnd);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: return onMouse(hwnd, msg, lParam);
        case WM_KEYDOWN:
        case WM_KEYUP: return onKey(hwnd, msg, wParam);
        case WM_SETFOCUS: onFocus(hwnd, true); return 0;
        case WM_KILLFOCUS: onFocus(hwnd, false); return 0;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC hdc = BeginPaint(hwnd, &ps);
            if (hdc != nullptr) {
                draw(hwnd, hdc, ODA_DRAWENTIRE);
                EndPaint(hwnd, &ps);
            }
            return 0;
        }
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_SETTEXT:
        case WM_ENABLE: {
            LRESULT result = DefWindowProcA(hwnd, msg, wParam, lParam);
            InvalidateRect(hwnd, nullptr, TRUE);
            return msg == WM_SETTEXT ? result : 0;
        }
        case WM_SETFONT:
            SetWindowLongPtrA(hwnd, kFontSlot, static_cast<LONG_PTR>(wParam));
            if (LOWORD(lParam) != 0) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_GETFONT: return GetWindowLongPtrA(hwnd, kFontSlot);
        case BM_GETSTATE:
            return static_cast<LRESULT>(stateOf(hwnd) & (kCheckBits | BST_PUSHED | BST_FOCUS));
        case BM_SETSTATE: setPushed(hwnd, wParam != 0); return 0;
        case BM_SETSTYLE:
            SetWindowLongA(hwnd, GWL_STYLE,
                           static_cast<LONG>((styleOf(hwnd) & ~0xFFFFu) | LOWORD(wParam)));
            if (lParam != 0) InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case BM_CLICK:
            SendMessageA(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            SendMessageA(hwnd, WM_LBUTTONUP, 0, 0);
            return 0;
        case BM_GETCHECK:
            return keepsCheck(hwnd) ? static_cast<LRESULT>(stateOf(hwnd) & kCheckBits)
                                    : BST_UNCHECKED;
        case BM_SETCHECK:
            if (keepsCheck(hwnd)) setCheck(hwnd, checkFor(hwnd, wParam));
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vorn::user
