// The EDIT control, single-line: its text is the window text, typed into (WM_CHAR), cut by
// Backspace and Delete, with a caret that blinks at GetCaretBlinkTime's rate while the control
// has the focus, and a selection that the arrows, Home, End (Shift extends) and the mouse move;
// cut, copy and paste through the clipboard; the EM_ messages, and EN_ notifications to the
// parent through WM_COMMAND. The text model is EditText, the look EditPaint, the gathering of a
// character typed byte by byte EditCharacters, the line messages EditLines; start reading at
// Edit_Proc.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Kernel.h"
#include "../Kernel/CodePage.h"
#include "EditCharacters.h"
#include "EditClipboard.h"
#include "EditLines.h"
#include "EditPaint.h"
#include "EditState.h"
#include "EditText.h"
#include "SystemClasses.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

using namespace edit;

static_assert(kEditExtraBytes == kSlotCount * static_cast<int>(sizeof(LONG_PTR)));

// EM_LIMITTEXT's default, and its largest for a single-line control (what 0 asks for).
constexpr LONG_PTR kDefaultLimit = 30000;
constexpr LONG_PTR kLargestLimit = 0x7FFFFFFE;

std::string& textOf(HWND hwnd) {
    return windows().find(hwnd)->text;
}

EditText load(HWND hwnd) {
    return EditText(textOf(hwnd), static_cast<std::size_t>(get(hwnd, kCaret)),
                    static_cast<std::size_t>(get(hwnd, kAnchor)));
}

// The control's own timer, which blinks the caret.
constexpr UINT_PTR kBlinkTimer = 1;

// The caret shows now and, while the control has the focus, blinks from now on at the rate
// GetCaretBlinkTime gives, so that it stays in sight while the user types or moves it.
void restartBlink(HWND hwnd) {
    setFlag(hwnd, kCaretOff, false);
    UINT blink = GetCaretBlinkTime();
    bool blinks = hasFlag(hwnd, kFocused) && blink != INFINITE;
    if (blinks) {
        SetTimer(hwnd, kBlinkTimer, blink, nullptr);
    } else if (hasFlag(hwnd, kBlinking)) {
        KillTimer(hwnd, kBlinkTimer);
    }
    setFlag(hwnd, kBlinking, blinks);
}

void blink(HWND hwnd) {
    setFlag(hwnd, kCaretOff, !hasFlag(hwnd, kCaretOff));
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Keeps the model's caret and selection, and its text when asked, with the caret in view.
void store(HWND hwnd, const EditText& model, bool withText) {
    if (withText) textOf(hwnd) = model.text();
    set(hwnd, kCaret, static_cast<LONG_PTR>(model.caret()));
    set(hwnd, kAnchor, static_cast<LONG_PTR>(model.anchor()));
    EditLayout layout =
        Edit_Layout(hwnd, model.text(), static_cast<std::size_t>(get(hwnd, kFirstVisible)));
    set(hwnd, kFirstVisible, static_cast<LONG_PTR>(Edit_ScrollFor(layout, model.caret())));
    if (hasFlag(hwnd, kFocused)) restartBlink(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

void notify(HWND hwnd, WORD code) {
    HWND parent = GetParent(hwnd);
    if (parent == nullptr) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                 reinterpret_cast<LPARAM>(hwnd));
}

// The text changed: EN_UPDATE before it shows, EN_CHANGE after.
void notifyChanged(HWND hwnd) {
    notify(hwnd, EN_UPDATE);
    if (IsWindow(hwnd)) notify(hwnd, EN_CHANGE);
}

// An edit by the user, or by EM_REPLACESEL.
void edited(HWND hwnd, const EditText& model) {
    store(hwnd, model, true);
    setFlag(hwnd, kModified, true);
    notifyChanged(hwnd);
}

bool takesTyping(HWND hwnd) {
    return (styleOf(hwnd) & ES_READONLY) == 0;
}

bool shiftDown() {
    return GetKeyState(VK_SHIFT) < 0;
}

// Without ES_AUTOHSCROLL the text may not grow wider than the field.
bool fitsTheField(HWND hwnd, const EditText& model) {
    if (styleOf(hwnd) & ES_AUTOHSCROLL) return true;
    EditLayout layout = Edit_Layout(hwnd, model.text(), 0);
    return layout.width() <= layout.area.right - layout.area.left;
}

bool isDigits(std::string_view text) {
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// One character, of one byte or several: it goes in whole or not at all.
void typeCharacter(HWND hwnd, std::string c) {
    DWORD style = styleOf(hwnd);
    if (style & ES_UPPERCASE) c = upperAnsi(c);
    if (style & ES_LOWERCASE) c = lowerAnsi(c);
    // FIXME: Windows shows a balloon tip for a refused non-digit.
    if ((style & ES_NUMBER) && !isDigits(c)) return;
    EditText model = load(hwnd);
    auto limit = static_cast<std::size_t>(get(hwnd, kLimit));
    if (model.replaceSelection(c, limit) != EditText::Fit::All || !fitsTheField(hwnd, model)) {
        notify(hwnd, EN_MAXTEXT);
        return;
    }
    edited(hwnd, model);
}

std::string selectedText(const EditText& model) {
    return model.text().substr(model.selectionStart(),
                               model.selectionEnd() - model.selectionStart());
}

// A password is never shown, so it is never copied.
void copySelection(HWND hwnd) {
    EditText model = load(hwnd);
    if ((styleOf(hwnd) & ES_PASSWORD) || !model.hasSelection()) return;
    Edit_PutOnClipboard(hwnd, selectedText(model));
}

void deleteSelection(HWND hwnd, bool copyFirst) {
    EditText model = load(hwnd);
    if (!takesTyping(hwnd) || !model.hasSelection()) return;
    if (copyFirst &&
        ((styleOf(hwnd) & ES_PASSWORD) || !Edit_PutOnClipboard(hwnd, selectedText(model)))) {
        return;
    }
    model.deleteBack();
    edited(hwnd, model);
}

// The ends of the text's first characters, 0 first, up to `most` bytes.
std::vector<std::size_t> characterEnds(std::string_view text, std::size_t most) {
    std::vector<std::size_t> ends{0};
    for (std::size_t at = 0; at < most;) {
        at += vorn::kernel::ansiCharLength(text, at);
        ends.push_back(at);
    }
    return ends;
}

// Pasted text goes in as typing would let it: in the style's case, refused whole in a number
// field unless all digits, and cut, between two characters, to the limit and, without
// ES_AUTOHSCROLL, to the field.
void insertPasted(HWND hwnd, std::string text) {
    DWORD style = styleOf(hwnd);
    if (style & ES_UPPERCASE) text = upperAnsi(text);
    if (style & ES_LOWERCASE) text = lowerAnsi(text);
    // FIXME: Windows shows a balloon tip for refused non-digits.
    if ((style & ES_NUMBER) && !isDigits(text)) return;
    const EditText before = load(hwnd);
    auto limit = static_cast<std::size_t>(get(hwnd, kLimit));
    auto withFirst = [&](std::size_t count) {
        EditText model = before;
        model.replaceSelection(std::string_view(text).substr(0, count), limit);
        return model;
    };
    // As much as fits the limit, then the longest start of that which fits the field.
    std::size_t taken = vorn::kernel::ansiPrefixLength(text, before.room(limit));
    if (!fitsTheField(hwnd, withFirst(taken))) {
        std::vector<std::size_t> ends = characterEnds(text, taken);
        std::size_t low = 0, high = ends.size() - 1;  // ends[low] fits, ends[high] does not
        while (high - low > 1) {
            std::size_t middle = low + (high - low) / 2;
            (fitsTheField(hwnd, withFirst(ends[middle])) ? low : high) = middle;
        }
        taken = ends[low];
    }
    // Nothing that fits leaves the selection; an empty line replaces it.
    if (taken > 0 || (text.empty() && before.hasSelection())) edited(hwnd, withFirst(taken));
    if (taken < text.size() && IsWindow(hwnd)) notify(hwnd, EN_MAXTEXT);
}

// A single line takes the clipboard's first line only.
void paste(HWND hwnd) {
    if (!takesTyping(hwnd)) return;
    std::optional<std::string> text = Edit_ClipboardText(hwnd);
    if (!text) return;
    insertPasted(hwnd, text->substr(0, text->find_first_of("\r\n")));
}

LRESULT onChar(HWND hwnd, WPARAM wParam) {
    std::optional<std::string> typed = Edit_TakeTypedByte(hwnd, static_cast<unsigned char>(wParam));
    if (!typed) return 0;
    if (typed->size() > 1) {
        if (takesTyping(hwnd)) typeCharacter(hwnd, *typed);
        return 0;
    }
    auto c = static_cast<unsigned char>((*typed)[0]);
    // Control with C, V and X.
    switch (c) {
        case 0x03: copySelection(hwnd); return 0;
        case 0x16: paste(hwnd); return 0;
        case 0x18: deleteSelection(hwnd, true); return 0;
        default: break;
    }
    if (!takesTyping(hwnd)) return 0;
    if (c == VK_BACK) {
        EditText model = load(hwnd);
        if (model.deleteBack()) edited(hwnd, model);
        return 0;
    }
    // Tab, Return, Escape and the control characters type nothing in a single line.
    if (c < 0x20 || c == 0x7F) return 0;
    typeCharacter(hwnd, *typed);
    return 0;
}

LRESULT onKeyDown(HWND hwnd, WPARAM key) {
    EditText model = load(hwnd);
    bool extend = shiftDown(), byWord = GetKeyState(VK_CONTROL) < 0;
    switch (key) {
        // Up and Down move along the single line as Left and Right do.
        case VK_LEFT:
        case VK_UP: model.left(extend, byWord); break;
        case VK_RIGHT:
        case VK_DOWN: model.right(extend, byWord); break;
        case VK_HOME: model.home(extend); break;
        case VK_END: model.end(extend); break;
        case VK_DELETE:
            if (extend) {
                deleteSelection(hwnd, true);  // Shift+Delete cuts
            } else if (takesTyping(hwnd) && model.deleteForward()) {
                edited(hwnd, model);
            }
            return 0;
        case VK_INSERT:
            // Control+Insert copies, Shift+Insert pastes.
            if (byWord) {
                copySelection(hwnd);
            } else if (extend) {
                paste(hwnd);
            }
            return 0;
        default: return 0;
    }
    store(hwnd, model, false);
    return 0;
}

EditLayout layoutNow(HWND hwnd) {
    return Edit_Layout(hwnd, textOf(hwnd), static_cast<std::size_t>(get(hwnd, kFirstVisible)));
}

LRESULT onMouse(HWND hwnd, UINT msg, LPARAM lParam) {
    int x = static_cast<SHORT>(LOWORD(lParam));
    switch (msg) {
        case WM_LBUTTONDOWN: {
            if (GetFocus() != hwnd) SetFocus(hwnd);
            if (!IsWindow(hwnd)) return 0;
            EditText model = load(hwnd);
            model.moveTo(Edit_PositionAt(layoutNow(hwnd), x), shiftDown());
            store(hwnd, model, false);
            setFlag(hwnd, kDragging, true);
            SetCapture(hwnd);
            return 0;
        }
        case WM_LBUTTONDBLCLK: {
            EditText model = load(hwnd);
            model.selectWordAt(Edit_PositionAt(layoutNow(hwnd), x));
            store(hwnd, model, false);
            return 0;
        }
        case WM_MOUSEMOVE:
            if (hasFlag(hwnd, kDragging)) {
                EditText model = load(hwnd);
                model.moveTo(Edit_PositionAt(layoutNow(hwnd), x), true);
                store(hwnd, model, false);
            }
            return 0;
        case WM_LBUTTONUP:
            if (hasFlag(hwnd, kDragging)) {
                setFlag(hwnd, kDragging, false);
                if (GetCapture() == hwnd) ReleaseCapture();
            }
            return 0;
        default: return 0;
    }
}

void onFocus(HWND hwnd, bool gained) {
    setFlag(hwnd, kFocused, gained);
    Edit_ForgetTypedBytes(hwnd);
    restartBlink(hwnd);
    if (!gained && hasFlag(hwnd, kDragging)) {
        setFlag(hwnd, kDragging, false);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    InvalidateRect(hwnd, nullptr, FALSE);
    notify(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
}

LRESULT setText(HWND hwnd, LPARAM lParam) {
    EditText model;
    model.setText(lParam != 0 ? reinterpret_cast<const char*>(lParam) : "");
    set(hwnd, kFirstVisible, 0);
    store(hwnd, model, true);
    setFlag(hwnd, kModified, false);
    notifyChanged(hwnd);
    return TRUE;
}

LRESULT getSelection(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    EditText model = load(hwnd);
    auto start = static_cast<DWORD>(model.selectionStart());
    auto end = static_cast<DWORD>(model.selectionEnd());
    if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = start;
    if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = end;
    if (start > 0xFFFF || end > 0xFFFF) return -1;
    return MAKELRESULT(start, end);
}

void setSelection(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    EditText model = load(hwnd);
    // Both are ints: -1 as a 32-bit WPARAM is still -1.
    model.select(static_cast<int>(wParam), static_cast<int>(lParam));
    // The view stays where it is: EM_SCROLLCARET brings the caret into it.
    LONG_PTR view = get(hwnd, kFirstVisible);
    store(hwnd, model, false);
    set(hwnd, kFirstVisible, view);
}

void replaceSelection(HWND hwnd, LPARAM lParam) {
    std::string insert = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
    EditText model = load(hwnd);
    bool hadSelection = model.hasSelection();
    EditText::Fit fit = model.replaceSelection(insert, static_cast<std::size_t>(get(hwnd, kLimit)));
    if (fit != EditText::Fit::None || hadSelection) edited(hwnd, model);
    if (fit != EditText::Fit::All) notify(hwnd, EN_MAXTEXT);
}

}  // namespace

LRESULT CALLBACK Edit_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (Edit_IsLineMessage(msg)) return Edit_LineMessage(hwnd, msg, wParam, lParam);
    switch (msg) {
        case WM_NCCREATE:
            set(hwnd, kLimit, kDefaultLimit);
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        case WM_CHAR: return onChar(hwnd, wParam);
        case WM_KEYDOWN: return onKeyDown(hwnd, wParam);
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
        case WM_LBUTTONUP: return onMouse(hwnd, msg, lParam);
        case WM_CAPTURECHANGED: setFlag(hwnd, kDragging, false); return 0;
        case WM_TIMER:
            if (wParam == kBlinkTimer) blink(hwnd);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                SetCursor(LoadCursorA(nullptr, IDC_IBEAM));
                return TRUE;
            }
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_SETFOCUS: onFocus(hwnd, true); return 0;
        case WM_KILLFOCUS: onFocus(hwnd, false); return 0;
        case WM_PAINT: Edit_Paint(hwnd); return 0;
        case WM_ERASEBKGND: return 1;  // the paint fills the background
        case WM_ENABLE:
        case WM_SIZE: store(hwnd, load(hwnd), false); return 0;
        case WM_SETTEXT: return setText(hwnd, lParam);
        case WM_SETFONT:
            set(hwnd, kFont, static_cast<LONG_PTR>(wParam));
            set(hwnd, kFirstVisible, 0);
            store(hwnd, load(hwnd), false);
            return 0;
        case WM_GETFONT: return get(hwnd, kFont);
        case EM_GETSEL: return getSelection(hwnd, wParam, lParam);
        case EM_SETSEL: setSelection(hwnd, wParam, lParam); return 0;
        case EM_REPLACESEL: replaceSelection(hwnd, lParam); return 0;
        case WM_COPY: copySelection(hwnd); return 0;
        case WM_CUT: deleteSelection(hwnd, true); return 0;
        case WM_CLEAR: deleteSelection(hwnd, false); return 0;
        case WM_PASTE: paste(hwnd); return 0;
        case EM_LIMITTEXT:
            set(hwnd, kLimit,
                wParam == 0 || wParam > static_cast<WPARAM>(kLargestLimit)
                    ? kLargestLimit
                    : static_cast<LONG_PTR>(wParam));
            return 0;
        case EM_GETLIMITTEXT: return get(hwnd, kLimit);
        case EM_GETMODIFY: return hasFlag(hwnd, kModified) ? TRUE : FALSE;
        case EM_SETMODIFY: setFlag(hwnd, kModified, wParam != 0); return 0;
        case EM_SETREADONLY: {
            DWORD style = styleOf(hwnd);
            SetWindowLongA(
                hwnd, GWL_STYLE,
                static_cast<LONG>(wParam != 0 ? style | ES_READONLY
                                              : style & ~static_cast<DWORD>(ES_READONLY)));
            InvalidateRect(hwnd, nullptr, FALSE);
            return TRUE;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

}  // namespace vorn::user
