// Modal dialog boxes from extended templates: the dialog window of class "#32770" measured in
// dialog units of its font, its controls made from the template's items, WM_INITDIALOG, and a
// nested message loop, with the owner disabled, that turns Enter, Escape and Tab into the
// dialog's commands and focus moves until EndDialog ends it. DefDlgProcA, the dialog class's
// procedure, calls the program's dialog procedure and does the defaults for what it leaves; the
// item helpers (texts, messages, checks) work on any parent's children by id.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../Api/Gdi.h"
#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "DialogTemplate.h"
#include "MessageQueue.h"
#include "SystemClasses.h"
#include "WindowTable.h"

namespace {

using vorn::user::DialogTemplate;

// What the layer keeps of a dialog while it lives.
struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;
    std::vector<HWND> controls;  // in template order: the tab order
    bool ended = false;
    INT_PTR result = 0;
};

std::map<HWND, DialogState>& dialogs() {
    static auto* instance = new std::map<HWND, DialogState>();
    return *instance;
}

DialogState* stateOf(HWND hwnd) {
    auto it = dialogs().find(hwnd);
    return it != dialogs().end() ? &it->second : nullptr;
}

DWORD styleOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
}

bool isButtonClass(HWND hwnd) {
    char name[16] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return std::string(name) == "BUTTON";
}

bool isPushButton(HWND hwnd) {
    if (hwnd == nullptr || !isButtonClass(hwnd)) return false;
    DWORD type = styleOf(hwnd) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The id Enter chooses: a focused push button's, else the default push button's, else IDOK.
int enterId(HWND dialog) {
    HWND focus = GetFocus();
    if (focus != nullptr && GetParent(focus) == dialog && isPushButton(focus)) {
        return GetDlgCtrlID(focus);
    }
    LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(def) == DC_HASDEFID) return LOWORD(def);
    return IDOK;
}

void sendCommand(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

bool takesFocus(HWND control) {
    DWORD style = styleOf(control);
    // The dialog may still be hidden: the control's own style says whether it shows.
    return (style & WS_TABSTOP) != 0 && (style & WS_VISIBLE) != 0 && (style & WS_DISABLED) == 0;
}

// The next control with WS_TABSTOP after the focus, round the dialog.
HWND nextTabStop(const DialogState& state, HWND from) {
    const auto& list = state.controls;
    auto at = std::find(list.begin(), list.end(), from);
    std::size_t start =
        at == list.end() ? list.size() - 1 : static_cast<std::size_t>(at - list.begin());
    for (std::size_t step = 1; step <= list.size(); ++step) {
        HWND candidate = list[(start + step) % list.size()];
        if (takesFocus(candidate)) return candidate;
    }
    return nullptr;
}

HWND firstTabStop(const DialogState& state) {
    for (HWND control : state.controls) {
        if (takesFocus(control)) return control;
    }
    return nullptr;
}

bool belongsTo(HWND hwnd, HWND dialog) {
    for (HWND h = hwnd; h != nullptr; h = GetParent(h)) {
        if (h == dialog) return true;
    }
    return false;
}

// The keys a dialog takes for itself; false when the key goes to the focused control.
bool dialogKey(HWND dialog, const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !belongsTo(msg.hwnd, dialog)) return false;
    DialogState* state = stateOf(dialog);
    switch (msg.wParam) {
        case VK_RETURN: sendCommand(dialog, enterId(dialog)); return true;
        case VK_ESCAPE: sendCommand(dialog, IDCANCEL); return true;
        case VK_TAB:
            if (state != nullptr && !state->controls.empty()) {
                HWND next = nextTabStop(*state, GetFocus());
                if (next != nullptr) SetFocus(next);
            }
            return true;
        default: return false;
    }
}

// The base units of a font as dialogs measure: the average width of the 52 letters, rounded,
// and the height of its cell.
SIZE baseUnits(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    LONG width = tm.tmAveCharWidth;
    if (GetTextExtentPoint32A(hdc, kLetters, 52, &extent) && extent.cx > 0) {
        width = (extent.cx / 26 + 1) / 2;
    }
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{std::max<LONG>(width, 1), std::max<LONG>(tm.tmHeight, 1)};
}

int scale(int value, int numerator, int denominator) {
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

int toPixelsX(int units, const SIZE& base) {
    return scale(units, base.cx, 4);
}
int toPixelsY(int units, const SIZE& base) {
    return scale(units, base.cy, 8);
}

const char* controlClass(const vorn::user::NameOrOrdinal& cls, std::string& storage) {
    if (cls.ordinal == 0) return cls.text.c_str();
    WNDCLASSA info{};
    switch (cls.ordinal) {
        case 0x0080: return "BUTTON";
        case 0x0081: return GetClassInfoA(nullptr, "EDIT", &info) ? "EDIT" : "STATIC";
        case 0x0082: return "STATIC";
        case 0x0083: return GetClassInfoA(nullptr, "LISTBOX", &info) ? "LISTBOX" : "STATIC";
        default: storage = "#" + std::to_string(cls.ordinal); return storage.c_str();
    }
}

// Where the dialog's frame goes: by the template relative to the owner, at the centre of the
// work area (DS_CENTER) or around the pointer (DS_CENTERMOUSE), kept on the screen.
POINT framePosition(const DialogTemplate& t, const SIZE& base, HWND owner, SIZE frame) {
    SIZE screen = vorn::host::current().screenSize();
    POINT at{toPixelsX(t.x, base), toPixelsY(t.y, base)};
    if (t.style & DS_CENTERMOUSE) {
        POINT cursor{};
        GetCursorPos(&cursor);
        at = POINT{cursor.x - frame.cx / 2, cursor.y - frame.cy / 2};
    } else if (t.style & DS_CENTER) {
        at = POINT{(screen.cx - frame.cx) / 2, (screen.cy - frame.cy) / 2};
    } else if (owner != nullptr) {
        ClientToScreen(owner, &at);
    }
    at.x = std::clamp<LONG>(at.x, 0, std::max<LONG>(0, screen.cx - frame.cx));
    at.y = std::clamp<LONG>(at.y, 0, std::max<LONG>(0, screen.cy - frame.cy));
    return at;
}

HFONT dialogFont(const DialogTemplate& t, bool& owned) {
    owned = false;
    if ((t.style & DS_SETFONT) == 0 || t.face.empty()) {
        return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    }
    HFONT font = CreateFontA(-scale(t.points, 96, 72), 0, 0, 0, t.weight, t.italic, 0, 0, 0, 0, 0,
                             0, 0, t.face.c_str());
    if (font == nullptr) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    owned = true;
    return font;
}

HWND createDialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc) {
    bool ownsFont = false;
    HFONT font = dialogFont(t, ownsFont);
    SIZE base = baseUnits(font);
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME) exStyle |= WS_EX_DLGMODALFRAME;
    if (t.style & DS_SYSMODAL) exStyle |= WS_EX_TOPMOST;
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE | 0xFFFF);
    RECT frame{0, 0, toPixelsX(t.cx, base), toPixelsY(t.cy, base)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    SIZE frameSize{frame.right - frame.left, frame.bottom - frame.top};
    POINT at = framePosition(t, base, owner, frameSize);
    HWND dialog = CreateWindowExA(exStyle, vorn::user::kDialogClass, t.title.c_str(),
                                  style | (t.style & 0xFFFF), at.x, at.y, frameSize.cx,
                                  frameSize.cy, owner, nullptr, instance, nullptr);
    if (dialog == nullptr) {
        if (ownsFont) DeleteObject(font);
        return nullptr;
    }
    DialogState& state = dialogs()[dialog];
    state.font = font;
    state.ownsFont = ownsFont;
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    for (const vorn::user::DialogItem& item : t.items) {
        std::string classStorage;
        const char* cls = controlClass(item.cls, classStorage);
        std::string title = item.title.ordinal != 0 ? "" : item.title.text;
        HWND control = CreateWindowExA(
            item.exStyle, cls, title.c_str(), item.style | WS_CHILD, toPixelsX(item.x, base),
            toPixelsY(item.y, base), toPixelsX(item.cx, base), toPixelsY(item.cy, base), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id & 0xFFFF)), instance, nullptr);
        if (control == nullptr) continue;
        state.controls.push_back(control);
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return dialog;
}

void destroyDialog(HWND dialog) {
    DialogState* state = stateOf(dialog);
    HFONT font = state != nullptr && state->ownsFont ? state->font : nullptr;
    DestroyWindow(dialog);
    dialogs().erase(dialog);
    if (font != nullptr) DeleteObject(font);
}

INT_PTR runDialog(const DialogTemplate& t, int id, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param) {
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
    vorn::host::current().record(
        vorn::host::Event("dialog").add("op", "open").add("id", id).add("title", t.title));
    HWND dialog = createDialog(t, instance, owner, proc);
    if (dialog == nullptr) return -1;
    bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    HWND previousFocus = GetFocus();

    DialogState* state = stateOf(dialog);
    HWND first = firstTabStop(*state);
    INT_PTR focusDefault = proc != nullptr
                               ? proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param)
                               : TRUE;
    state = stateOf(dialog);
    if (!state->ended) {
        ShowWindow(dialog, SW_SHOW);
        if (focusDefault != 0 && first != nullptr) SetFocus(first);
    }

    // When no input will come, the dialog is answered as Enter would; if it waits still, the
    // end of the session ends it with 0.
    bool answered = false;
    vorn::user::modalLoops().push([dialog, &answered] {
        if (!answered) {
            answered = true;
            PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 0);
        } else {
            EndDialog(dialog, 0);
        }
    });
    while (!stateOf(dialog)->ended && IsWindow(dialog)) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (dialogKey(dialog, msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    vorn::user::modalLoops().pop();

    state = stateOf(dialog);
    INT_PTR result = state != nullptr && state->ended ? state->result : 0;
    if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    destroyDialog(dialog);
    if (owner != nullptr && IsWindowVisible(owner)) SetActiveWindow(owner);
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
    vorn::host::current().record(vorn::host::Event("dialog")
                                     .add("op", "end")
                                     .add("result", static_cast<std::int64_t>(result)));
    return result;
}

// The messages whose answer is the dialog procedure's own return value, not DWLP_MSGRESULT.
bool answersDirectly(UINT msg) {
    return msg == WM_INITDIALOG || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORDLG ||
           msg == WM_CTLCOLORSTATIC;
}

}  // namespace

LRESULT WINAPI DefDlgProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
    if (proc != nullptr) {
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, msg, wParam, lParam);
        if (handled != 0) {
            return answersDirectly(msg) ? handled : GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
        }
    }
    switch (msg) {
        case WM_CLOSE:
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
            return 0;
        case WM_GETFONT: {
            DialogState* state = stateOf(hwnd);
            return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
        }
        case DM_GETDEFID: {
            DialogState* state = stateOf(hwnd);
            if (state == nullptr) return 0;
            for (HWND control : state->controls) {
                if (isButtonClass(control) &&
                    (styleOf(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
                    return MAKELONG(static_cast<WORD>(GetDlgCtrlID(control)), DC_HASDEFID);
                }
            }
            return 0;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = stateOf(dialog);
    if (state == nullptr) return FALSE;
    state->ended = true;
    state->result = result;
    // Wakes the loop, which may be waiting for a message.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND owner,
                                       DLGPROC proc, LPARAM param) {
    auto t = vorn::user::readDialogTemplate(reinterpret_cast<const BYTE*>(tmpl), SIZE_MAX);
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return runDialog(*t, 0, instance, owner, proc, param);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                               LPARAM param) {
    HRSRC info = FindResourceA(instance, name, RT_DIALOG);
    if (info == nullptr) return -1;
    const void* data = LockResource(LoadResource(instance, info));
    auto t = vorn::user::readDialogTemplate(static_cast<const BYTE*>(data),
                                            SizeofResource(instance, info));
    if (!t) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return -1;
    }
    int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<UINT_PTR>(name)) : 0;
    return runDialog(*t, id, instance, owner, proc, param);
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item != nullptr && SetWindowTextA(item, text);
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr) {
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
    if (GetDlgItem(dialog, checkId) == nullptr) return FALSE;
    for (int id = firstId; id <= lastId; ++id) {
        HWND item = GetDlgItem(dialog, id);
        if (item != nullptr) {
            SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
    return TRUE;
}
