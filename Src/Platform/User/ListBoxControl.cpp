// The LISTBOX control: a single-selection list of strings (ListBoxItems) in rows of its font's
// height, kept in order with LBS_SORT, chosen with the mouse and the keys, scrolled with its
// scroll bar and the wheel, and telling its parent through WM_COMMAND (LBN_ codes); with
// LBS_WANTKEYBOARDINPUT the parent hears of each key first (ListBoxOwnerKeys). Its look is
// ListBoxPaint's; start reading at ListBox_Proc.
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>

#include "../Api/Gdi.h"
#include "ChildFrame.h"
#include "ListBoxItems.h"
#include "ListBoxOwnerKeys.h"
#include "ListBoxPaint.h"
#include "SystemClasses.h"
#include "TypedCharacter.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// What the mouse holds down: items (the selection follows it) or a part of the scroll bar.
enum class Held { None, Items, ScrollBar };

struct ListBoxState {
    ListBoxItems items;
    HFONT font = nullptr;
    int itemHeight = 1;
    int caret = 0;       // the item with the focus rectangle
    std::string typing;  // the first bytes of a character being typed
    Held held = Held::None;
    ScrollPart heldPart = ScrollPart::None;
    int thumbGrab = 0;  // where in the thumb the pointer took it
    int wheelRest = 0;  // wheel movement short of a whole notch
};

// Each list box's state, from WM_NCCREATE to WM_NCDESTROY.
std::map<HWND, ListBoxState>& listBoxes() {
    static auto* states = new std::map<HWND, ListBoxState>();
    return *states;
}

ListBoxState* stateOf(HWND hwnd) {
    auto it = listBoxes().find(hwnd);
    return it != listBoxes().end() ? &it->second : nullptr;
}

RECT clientOf(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    return client;
}

HFONT fontOf(const ListBoxState& state) {
    return state.font != nullptr ? state.font
                                 : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The rows are as high as the font's cell.
int measureItemHeight(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return std::max<int>(tm.tmHeight, 1);
}

bool scrollBarShown(HWND hwnd, const ListBoxState& state) {
    return (styleOf(hwnd) & WS_VSCROLL) != 0 && state.items.count() > state.items.page();
}

void updatePage(HWND hwnd, ListBoxState& state) {
    state.items.setPage(clientOf(hwnd).bottom / state.itemHeight);
}

// Without LBS_NOINTEGRALHEIGHT the box is cut down to show whole rows only.
void fitWholeRows(HWND hwnd, const ListBoxState& state) {
    if (styleOf(hwnd) & LBS_NOINTEGRALHEIGHT) return;
    int height = clientOf(hwnd).bottom;
    int rest = height % state.itemHeight;
    if (rest == 0 || height <= state.itemHeight) return;
    RECT frame;
    GetWindowRect(hwnd, &frame);
    SetWindowPos(hwnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top - rest,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, FALSE);
}

// LBN_SELCHANGE and LBN_DBLCLK go to the parent with LBS_NOTIFY only; the focus codes always.
void notify(HWND hwnd, int code) {
    bool needsNotify = code == LBN_SELCHANGE || code == LBN_DBLCLK || code == LBN_SELCANCEL;
    if (needsNotify && (styleOf(hwnd) & LBS_NOTIFY) == 0) return;
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    SendMessageA(parent, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(hwnd));
}

void scrollTo(HWND hwnd, ListBoxState& state, int top) {
    int clamped = std::clamp(top, 0, state.items.maxTop());
    if (clamped == state.items.top()) return;
    state.items.setTop(clamped);
    redraw(hwnd);
}

// The program's selection: shown and scrolled into view, never notified.
LRESULT setSelection(HWND hwnd, ListBoxState& state, int index) {
    int before = state.items.selection();
    LRESULT result = state.items.select(index);
    if (state.items.selection() >= 0) {
        state.caret = state.items.selection();
        state.items.scrollTo(state.caret);
    }
    if (state.items.selection() != before || result != LB_ERR) redraw(hwnd);
    return result;
}

// The user's selection: as the program's, and the parent hears of a change.
void chooseItem(HWND hwnd, ListBoxState& state, int index) {
    if (!state.items.valid(index)) return;
    int before = state.items.selection();
    setSelection(hwnd, state, index);
    if (state.items.selection() != before) notify(hwnd, LBN_SELCHANGE);
}

int itemAt(const ListBoxState& state, int y) {
    int row = y >= 0 ? y / state.itemHeight : -1;
    return state.items.top() + row;
}

// FIXME: an arrow or the track held down scrolls once; Win32 repeats on a timer.
void scrollBy(HWND hwnd, ListBoxState& state, ScrollPart part) {
    int top = state.items.top(), page = state.items.page();
    switch (part) {
        case ScrollPart::LineUp: scrollTo(hwnd, state, top - 1); break;
        case ScrollPart::LineDown: scrollTo(hwnd, state, top + 1); break;
        case ScrollPart::PageUp: scrollTo(hwnd, state, top - page); break;
        case ScrollPart::PageDown: scrollTo(hwnd, state, top + page); break;
        default: break;
    }
}

void releaseMouse(HWND hwnd, ListBoxState& state) {
    bool wasScrollBar = state.held == Held::ScrollBar;
    state.held = Held::None;
    state.heldPart = ScrollPart::None;
    if (GetCapture() == hwnd) ReleaseCapture();
    if (wasScrollBar) redraw(hwnd);
}

// A press on the scroll bar scrolls (the focus stays where it is, as with a window's own
// scroll bar); on an item it takes the focus and chooses the item.
void onPress(HWND hwnd, POINT p, bool doubleClick) {
    ListBoxState* state = stateOf(hwnd);
    RECT client = clientOf(hwnd);
    if (scrollBarShown(hwnd, *state)) {
        ScrollBarGeometry bar = ListBox_ScrollBar(client, state->items);
        if (PtInRect(&bar.bar, p)) {
            ScrollPart part = ListBox_ScrollPartAt(bar, p);
            if (part == ScrollPart::None) return;
            state->held = Held::ScrollBar;
            state->heldPart = part;
            state->thumbGrab = p.y - bar.thumb.top;
            SetCapture(hwnd);
            scrollBy(hwnd, *state, part);
            redraw(hwnd);
            return;
        }
    }
    if (GetFocus() != hwnd) SetFocus(hwnd);
    state = stateOf(hwnd);  // the parent may have done anything when told of the focus
    if (state == nullptr) return;
    int index = itemAt(*state, p.y);
    if (!state->items.valid(index)) return;
    state->held = Held::Items;
    SetCapture(hwnd);
    chooseItem(hwnd, *state, index);
    if (doubleClick) notify(hwnd, LBN_DBLCLK);
}

void onDrag(HWND hwnd, ListBoxState& state, POINT p) {
    if (state.held == Held::Items) {
        RECT area = ListBox_ItemArea(clientOf(hwnd), scrollBarShown(hwnd, state));
        int last = std::min(state.items.count(), state.items.top() + state.items.page()) - 1;
        // Beyond the top or the bottom row the selection moves on one row, scrolling.
        int index = p.y < area.top       ? state.items.top() - 1
                    : p.y >= area.bottom ? last + 1
                                         : itemAt(state, p.y);
        chooseItem(hwnd, state, std::clamp(index, 0, state.items.count() - 1));
    } else if (state.held == Held::ScrollBar && state.heldPart == ScrollPart::Thumb) {
        ScrollBarGeometry bar = ListBox_ScrollBar(clientOf(hwnd), state.items);
        scrollTo(hwnd, state, ListBox_TopForThumbAt(bar, state.items, p.y - state.thumbGrab));
    }
}

// The item a movement key goes to from the selection (or, with none, the caret item), before
// it is kept within the list; nothing for other keys.
std::optional<int> keyTarget(const ListBoxState& state, UINT key) {
    int count = state.items.count();
    int from = state.items.selection();
    bool none = from < 0;
    if (none) from = std::clamp(state.caret, 0, count - 1);
    int step = std::max(state.items.page() - 1, 1);
    switch (key) {
        // In a list of one column left and right go up and down.
        case VK_LEFT:
        case VK_UP: return none ? from : from - 1;
        case VK_RIGHT:
        case VK_DOWN: return none ? from : from + 1;
        case VK_PRIOR: return from - step;
        case VK_NEXT: return from + step;
        case VK_HOME: return 0;
        case VK_END: return count - 1;
        default: return std::nullopt;
    }
}

LRESULT onKeyDown(HWND hwnd, ListBoxState& state, UINT key) {
    if (state.items.count() == 0) return 0;
    std::optional<int> target = keyTarget(state, key);
    if (target) chooseItem(hwnd, state, std::clamp(*target, 0, state.items.count() - 1));
    return 0;
}

// With LBS_WANTKEYBOARDINPUT the owner hears of the key first and may take it over or name the
// item to go to. It may change the list meanwhile, or destroy it.
LRESULT onKeyDownAskingOwner(HWND hwnd, UINT key) {
    LRESULT answer = ListBox_AskOwnerAboutKey(hwnd, key, stateOf(hwnd)->caret);
    ListBoxState* state = stateOf(hwnd);
    if (state == nullptr || answer <= kOwnerHandledKey) return 0;
    if (answer == kOwnerLeavesKey) return onKeyDown(hwnd, *state, key);
    chooseItem(hwnd, *state, static_cast<int>(answer));
    return 0;
}

// A typed character chooses the next item that starts with it, round the list.
// A typed character selects the next item that starts with it; a character of several bytes
// comes a byte at a time and is looked for once whole.
LRESULT onChar(HWND hwnd, ListBoxState& state, WPARAM c) {
    if (c > 0xFF) return 0;
    std::optional<std::string> typed = takeTypedByte(state.typing, static_cast<unsigned char>(c));
    if (!typed || static_cast<unsigned char>((*typed)[0]) < 0x20 || state.items.count() == 0) {
        return 0;
    }
    int from = state.items.selection() >= 0 ? state.items.selection() : state.caret - 1;
    int found = state.items.find(from, *typed, false);
    if (found != LB_ERR) chooseItem(hwnd, state, found);
    return 0;
}

void onWheel(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    state.wheelRest += static_cast<SHORT>(HIWORD(wParam));
    int notches = state.wheelRest / WHEEL_DELTA;
    state.wheelRest %= WHEEL_DELTA;
    // Three rows a notch, as the system's default, but never more than a page.
    int rows = std::min(3, state.items.page());
    scrollTo(hwnd, state, state.items.top() - notches * rows);
}

void onScroll(HWND hwnd, ListBoxState& state, WPARAM wParam) {
    switch (LOWORD(wParam)) {
        case SB_LINEUP: scrollBy(hwnd, state, ScrollPart::LineUp); break;
        case SB_LINEDOWN: scrollBy(hwnd, state, ScrollPart::LineDown); break;
        case SB_PAGEUP: scrollBy(hwnd, state, ScrollPart::PageUp); break;
        case SB_PAGEDOWN: scrollBy(hwnd, state, ScrollPart::PageDown); break;
        case SB_TOP: scrollTo(hwnd, state, 0); break;
        case SB_BOTTOM: scrollTo(hwnd, state, state.items.maxTop()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: scrollTo(hwnd, state, HIWORD(wParam)); break;
        default: break;
    }
}

void paint(HWND hwnd, ListBoxState& state) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    if (hdc == nullptr) return;
    paintChildFrame(hwnd);
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_WINDOW));
    HWND parent = GetParent(hwnd);
    auto brush = parent != nullptr ? reinterpret_cast<HBRUSH>(SendMessageA(
                                         parent, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(hdc),
                                         reinterpret_cast<LPARAM>(hwnd)))
                                   : nullptr;
    ListBoxLook look{.items = &state.items,
                     .font = fontOf(state),
                     .itemHeight = state.itemHeight,
                     .caret = state.caret,
                     .focused = GetFocus() == hwnd,
                     .enabled = IsWindowEnabled(hwnd) != 0,
                     .scrollBar = scrollBarShown(hwnd, state),
                     .pressed = state.held == Held::ScrollBar ? state.heldPart : ScrollPart::None};
    ListBox_Paint(hdc, clientOf(hwnd), brush != nullptr ? brush : GetSysColorBrush(COLOR_WINDOW),
                  look);
    EndPaint(hwnd, &ps);
}

void setFont(HWND hwnd, ListBoxState& state, HFONT font, bool repaint) {
    state.font = font;
    state.itemHeight = measureItemHeight(fontOf(state));
    fitWholeRows(hwnd, state);
    updatePage(hwnd, state);
    if (repaint) redraw(hwnd);
}

// A change of the items: the page and the scroll bar follow.
LRESULT changed(HWND hwnd, ListBoxState& state, LRESULT result) {
    if (result == LB_ERRSPACE) notify(hwnd, LBN_ERRSPACE);
    updatePage(hwnd, state);
    redraw(hwnd);
    return result;
}

const char* textParam(LPARAM lParam) {
    const char* text = reinterpret_cast<const char*>(lParam);
    return text != nullptr ? text : "";
}

// The LB_ messages.
LRESULT onListMessage(HWND hwnd, ListBoxState& state, UINT msg, WPARAM wParam, LPARAM lParam) {
    ListBoxItems& items = state.items;
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (msg) {
        case LB_ADDSTRING: return changed(hwnd, state, items.add(textParam(lParam)));
        case LB_INSERTSTRING: return changed(hwnd, state, items.insert(index, textParam(lParam)));
        case LB_DELETESTRING: {
            LRESULT result = items.remove(index);
            if (result == LB_ERR) return LB_ERR;
            state.caret = std::clamp(state.caret > index ? state.caret - 1 : state.caret, 0,
                                     std::max(items.count() - 1, 0));
            return changed(hwnd, state, result);
        }
        case LB_RESETCONTENT:
            items.clear();
            state.caret = 0;
            changed(hwnd, state, LB_OKAY);
            return LB_OKAY;
        case LB_SETCURSEL: return setSelection(hwnd, state, index);
        case LB_GETCURSEL: return items.selection() >= 0 ? items.selection() : LB_ERR;
        case LB_GETTEXT: {
            if (!items.valid(index)) return LB_ERR;
            const std::string& text = items.text(index);
            if (lParam != 0) {
                std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            }
            return static_cast<LRESULT>(text.size());
        }
        case LB_GETTEXTLEN:
            return items.valid(index) ? static_cast<LRESULT>(items.text(index).size()) : LB_ERR;
        case LB_GETCOUNT: return items.count();
        case LB_GETTOPINDEX: return items.top();
        case LB_SETTOPINDEX: {
            LRESULT result = items.setTop(index);
            redraw(hwnd);
            return result;
        }
        case LB_FINDSTRING: return items.find(index, textParam(lParam), false);
        case LB_FINDSTRINGEXACT: return items.find(index, textParam(lParam), true);
        case LB_GETITEMDATA: return items.data(index);
        case LB_SETITEMDATA: return items.setData(index, lParam);
        case LB_GETITEMHEIGHT: return state.itemHeight;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

POINT pointOf(LPARAM lParam) {
    return POINT{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
}

}  // namespace

LRESULT CALLBACK ListBox_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto style = static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTA*>(lParam)->style);
        ListBoxState fresh{.items = ListBoxItems((style & LBS_SORT) != 0)};
        fresh.itemHeight = measureItemHeight(fontOf(fresh));
        listBoxes().insert_or_assign(hwnd, std::move(fresh));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    ListBoxState* state = stateOf(hwnd);
    if (state == nullptr) return DefWindowProcA(hwnd, msg, wParam, lParam);
    if (msg >= LB_ADDSTRING && msg <= LB_FINDSTRINGEXACT) {
        return onListMessage(hwnd, *state, msg, wParam, lParam);
    }
    switch (msg) {
        case WM_NCDESTROY:
            listBoxes().erase(hwnd);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SIZE:
            fitWholeRows(hwnd, *state);
            updatePage(hwnd, *state);
            redraw(hwnd);
            return 0;
        case WM_PAINT: paint(hwnd, *state); return 0;
        case WM_ERASEBKGND: return 1;  // the paint covers every pixel
        case WM_SETFONT:
            setFont(hwnd, *state, reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
            return 0;
        case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_SETFOCUS:
            redraw(hwnd);
            notify(hwnd, LBN_SETFOCUS);
            return 0;
        case WM_KILLFOCUS:
            if (state->held != Held::None) releaseMouse(hwnd, *state);
            redraw(hwnd);
            notify(hwnd, LBN_KILLFOCUS);
            return 0;
        case WM_ENABLE: redraw(hwnd); return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: onPress(hwnd, pointOf(lParam), msg == WM_LBUTTONDBLCLK); return 0;
        case WM_MOUSEMOVE:
            if (state->held != Held::None && (wParam & MK_LBUTTON) != 0) {
                onDrag(hwnd, *state, pointOf(lParam));
            }
            return 0;
        case WM_LBUTTONUP:
            if (state->held != Held::None) releaseMouse(hwnd, *state);
            return 0;
        case WM_CAPTURECHANGED:
            if (reinterpret_cast<HWND>(lParam) != hwnd && state->held != Held::None) {
                state->held = Held::None;
                state->heldPart = ScrollPart::None;
                redraw(hwnd);
            }
            return 0;
        case WM_KEYDOWN:
            if (styleOf(hwnd) & LBS_WANTKEYBOARDINPUT) {
                return onKeyDownAskingOwner(hwnd, static_cast<UINT>(wParam));
            }
            return onKeyDown(hwnd, *state, static_cast<UINT>(wParam));
        case WM_CHAR: return onChar(hwnd, *state, wParam);
        case WM_MOUSEWHEEL: onWheel(hwnd, *state, wParam); return 0;
        case WM_VSCROLL: onScroll(hwnd, *state, wParam); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vorn::user
