// Dialog boxes from extended templates: the dialog window of class "#32770" measured in
// dialog units of its font (whose points the system DPI turns into pixels), its controls made from
// the template's items, and WM_INITDIALOG. A modal dialog runs a nested message loop, with the
// owner disabled, until EndDialog ends it; a modeless one is handed to the caller, whose loop gives
// each message to IsDialogMessageA. Both take their keys through the dialog manager's keyboard
// (DialogKeys.cpp). DefDlgProcA, the dialog class's procedure, calls the program's dialog procedure
// and does the defaults for what it leaves.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../Api/Gdi.h"
#include "../Api/Kernel.h"
#include "../Gdi/Dpi.h"
#include "../Host/Host.h"
#include "DialogKeys.h"
#include "DialogTemplate.h"
#include "DialogUnits.h"
#include "MessageQueue.h"
#include "SystemClasses.h"
#include "WindowTable.h"

namespace {

using vorn::user::baseUnits;
using vorn::user::DialogTemplate;
using vorn::user::styleOf;
using vorn::user::toPixelsX;
using vorn::user::toPixelsY;

// What the layer keeps of a dialog while it lives.
struct DialogState {
    HFONT font = nullptr;
    bool ownsFont = false;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = 0;          // from DM_SETDEFID; 0 until then
    HWND savedFocus = nullptr;  // the control to give the focus back to on activation
};

std::map<HWND, DialogState>& dialogs() {
    static auto* instance = new std::map<HWND, DialogState>();
    return *instance;
}

DialogState* stateOf(HWND hwnd) {
    auto it = dialogs().find(hwnd);
    return it != dialogs().end() ? &it->second : nullptr;
}

bool isPushButton(HWND hwnd) {
    if (!vorn::user::isOfClass(hwnd, "BUTTON")) return false;
    DWORD type = styleOf(hwnd) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

std::vector<HWND> childrenOf(HWND hwnd) {
    vorn::user::Window* window = vorn::user::windows().find(hwnd);
    return window != nullptr ? window->children : std::vector<HWND>{};
}

// DM_SETDEFID: the button with the id becomes the default push button, the one before it an
// ordinary one again.
void setDefaultButton(HWND dialog, DialogState& state, int id) {
    state.defaultId = id;
    for (HWND control : childrenOf(dialog)) {
        if (!isPushButton(control)) continue;
        DWORD style = styleOf(control);
        DWORD type = GetDlgCtrlID(control) == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        if ((style & BS_TYPEMASK) != type) {
            SendMessageA(control, BM_SETSTYLE, (style & 0xFFFF & ~BS_TYPEMASK) | type, TRUE);
        }
    }
}

LRESULT defaultId(HWND dialog, const DialogState& state) {
    if (state.defaultId != 0) return MAKELONG(static_cast<WORD>(state.defaultId), DC_HASDEFID);
    for (HWND control : childrenOf(dialog)) {
        if (isPushButton(control) && (styleOf(control) & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            return MAKELONG(static_cast<WORD>(GetDlgCtrlID(control)), DC_HASDEFID);
        }
    }
    return 0;
}

const char* controlClass(const vorn::user::NameOrOrdinal& cls, std::string& storage) {
    if (cls.ordinal == 0) return cls.text.c_str();
    WNDCLASSA info{};
    switch (cls.ordinal) {
        case 0x0080: return "BUTTON";
        case 0x0081: return GetClassInfoA(nullptr, "EDIT", &info) ? "EDIT" : "STATIC";
        case 0x0082: return "STATIC";
        case 0x0083: return GetClassInfoA(nullptr, "LISTBOX", &info) ? "LISTBOX" : "STATIC";
        default:
            // Appended, not "#" + string, which GCC 12 at -O3 takes for an overlapping copy.
            storage = "#";
            storage += std::to_string(cls.ordinal);
            return storage.c_str();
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
        RECT work = vorn::host::current().desktop().workArea();
        at = POINT{work.left + (work.right - work.left - frame.cx) / 2,
                   work.top + (work.bottom - work.top - frame.cy) / 2};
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
    // The points at the system DPI: the dialog grows with it.
    HFONT font = CreateFontA(-MulDiv(t.points, vorn::gdi::systemDpi(), 72), 0, 0, 0, t.weight,
                             t.italic, 0, 0, 0, 0, 0, 0, 0, t.face.c_str());
    if (font == nullptr) return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    owned = true;
    return font;
}

void createControls(HWND dialog, const DialogTemplate& t, HINSTANCE instance, HFONT font,
                    const SIZE& base) {
    for (const vorn::user::DialogItem& item : t.items) {
        std::string classStorage;
        const char* cls = controlClass(item.cls, classStorage);
        std::string title = item.title.ordinal != 0 ? "" : item.title.text;
        // The three-dimensional look every dialog has today: a bordered control is a sunken
        // field instead.
        DWORD style = item.style | WS_CHILD, exStyle = item.exStyle;
        if (style & WS_BORDER) {
            style &= ~static_cast<DWORD>(WS_BORDER);
            exStyle |= WS_EX_CLIENTEDGE;
        }
        HWND control = CreateWindowExA(
            exStyle, cls, title.c_str(), style, toPixelsX(item.x, base), toPixelsY(item.y, base),
            toPixelsX(item.cx, base), toPixelsY(item.cy, base), dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id & 0xFFFF)), instance, nullptr);
        if (control != nullptr) {
            SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
}

HWND createDialog(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc,
                  bool modal) {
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
    // A handle may come again after a reset: whatever was kept under it is gone.
    dialogs()[dialog] = DialogState{.font = font, .ownsFont = ownsFont, .modal = modal};
    SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    createControls(dialog, t, instance, font, base);
    return dialog;
}

// WM_INITDIALOG, with the first tab stop offered for the focus; true when the procedure lets
// the dialog manager give it the focus.
bool initialise(HWND dialog, DLGPROC proc, LPARAM param, HWND& first) {
    first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    return proc == nullptr || proc(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
}

bool running(HWND dialog) {
    DialogState* state = stateOf(dialog);
    return state != nullptr && !state->ended && IsWindow(dialog);
}

INT_PTR runDialog(const DialogTemplate& t, int id, HINSTANCE instance, HWND owner, DLGPROC proc,
                  LPARAM param) {
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
    vorn::host::current().record(
        vorn::host::Event("dialog").add("op", "open").add("id", id).addAnsi("title", t.title));
    HWND dialog = createDialog(t, instance, owner, proc, true);
    if (dialog == nullptr) return -1;
    bool disableOwner = owner != nullptr && IsWindowEnabled(owner);
    if (disableOwner) EnableWindow(owner, FALSE);
    HWND previousFocus = GetFocus();

    HWND first = nullptr;
    bool focusFirst = initialise(dialog, proc, param, first);
    if (running(dialog)) {
        ShowWindow(dialog, SW_SHOW);
        if (focusFirst && first != nullptr) vorn::user::focusDialogControl(first);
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
    while (running(dialog)) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    vorn::user::modalLoops().pop();

    DialogState* state = stateOf(dialog);
    INT_PTR result = state != nullptr && state->ended ? state->result : 0;
    if (disableOwner && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (owner != nullptr && IsWindowVisible(owner)) SetActiveWindow(owner);
    if (IsWindow(previousFocus)) SetFocus(previousFocus);
    vorn::host::current().record(vorn::host::Event("dialog")
                                     .add("op", "end")
                                     .add("result", static_cast<std::int64_t>(result)));
    return result;
}

HWND createModeless(const DialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc,
                    LPARAM param) {
    if (owner != nullptr && !IsWindow(owner)) owner = nullptr;
    HWND dialog = createDialog(t, instance, owner, proc, false);
    if (dialog == nullptr) return nullptr;
    HWND first = nullptr;
    bool focusFirst = initialise(dialog, proc, param, first);
    if (!IsWindow(dialog)) return nullptr;
    if (focusFirst && first != nullptr) stateOf(dialog)->savedFocus = first;
    if ((t.style & WS_VISIBLE) && running(dialog)) {
        ShowWindow(dialog, SW_SHOW);
        if (focusFirst && first != nullptr) vorn::user::focusDialogControl(first);
    }
    return dialog;
}

// The messages whose answer is the dialog procedure's own return value, not DWLP_MSGRESULT.
bool answersDirectly(UINT msg) {
    return msg == WM_INITDIALOG || msg == WM_CTLCOLORBTN || msg == WM_CTLCOLORDLG ||
           msg == WM_CTLCOLORSTATIC || msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
}

// The dialog is going: what the layer kept of it goes too.
void forget(HWND dialog) {
    auto it = dialogs().find(dialog);
    if (it == dialogs().end()) return;
    HFONT font = it->second.ownsFont ? it->second.font : nullptr;
    dialogs().erase(it);
    if (font != nullptr) DeleteObject(font);
}

// Activation gives the focus back to the control that had it when the dialog was left.
bool restoreFocus(HWND dialog, WPARAM wParam) {
    DialogState* state = stateOf(dialog);
    if (state == nullptr) return false;
    if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus != nullptr && focus != dialog && vorn::user::isSelfOrDescendant(dialog, focus)) {
            state->savedFocus = focus;
        }
        return true;
    }
    HWND saved = state->savedFocus;
    if (saved == nullptr || !IsWindow(saved) || !vorn::user::isSelfOrDescendant(dialog, saved)) {
        return false;
    }
    if (!vorn::user::isSelfOrDescendant(dialog, GetFocus()) || GetFocus() == dialog) {
        SetFocus(saved);
    }
    return true;
}

}  // namespace

LRESULT WINAPI DefDlgProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
    if (proc != nullptr) {
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, msg, wParam, lParam);
        if (msg == WM_NCDESTROY) {
            forget(hwnd);
            return 0;
        }
        if (handled != 0) {
            return answersDirectly(msg) ? handled : GetWindowLongPtrA(hwnd, DWLP_MSGRESULT);
        }
    }
    switch (msg) {
        case WM_NCDESTROY: forget(hwnd); return 0;
        case WM_CLOSE:
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
            return 0;
        case WM_ACTIVATE:
            if (restoreFocus(hwnd, wParam)) return 0;
            return DefWindowProcA(hwnd, msg, wParam, lParam);
        case WM_GETFONT: {
            DialogState* state = stateOf(hwnd);
            return state != nullptr ? reinterpret_cast<LRESULT>(state->font) : 0;
        }
        case DM_GETDEFID: {
            DialogState* state = stateOf(hwnd);
            return state != nullptr ? defaultId(hwnd, *state) : 0;
        }
        case DM_SETDEFID: {
            DialogState* state = stateOf(hwnd);
            if (state == nullptr) return FALSE;
            setDefaultButton(hwnd, *state, static_cast<int>(LOWORD(wParam)));
            return TRUE;
        }
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    DialogState* state = stateOf(dialog);
    if (state == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    SIZE base = baseUnits(state->font);
    *rect = RECT{toPixelsX(rect->left, base), toPixelsY(rect->top, base),
                 toPixelsX(rect->right, base), toPixelsY(rect->bottom, base)};
    return TRUE;
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    DialogState* state = stateOf(dialog);
    if (state == nullptr) return FALSE;
    state->ended = true;
    state->result = result;
    if (!state->modal) {
        // A modeless dialog only hides; its caller destroys it.
        ShowWindow(dialog, SW_HIDE);
        return TRUE;
    }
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

namespace {

std::optional<DialogTemplate> templateResource(HINSTANCE instance, LPCSTR name) {
    HRSRC info = FindResourceA(instance, name, RT_DIALOG);
    if (info == nullptr) return std::nullopt;
    const void* data = LockResource(LoadResource(instance, info));
    auto t = vorn::user::readDialogTemplate(static_cast<const BYTE*>(data),
                                            SizeofResource(instance, info));
    if (!t) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
    return t;
}

}  // namespace

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                               LPARAM param) {
    auto t = templateResource(instance, name);
    if (!t) return -1;
    int id = IS_INTRESOURCE(name) ? static_cast<int>(reinterpret_cast<UINT_PTR>(name)) : 0;
    return runDialog(*t, id, instance, owner, proc, param);
}

HWND WINAPI CreateDialogIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA tmpl, HWND owner,
                                       DLGPROC proc, LPARAM param) {
    auto t = vorn::user::readDialogTemplate(reinterpret_cast<const BYTE*>(tmpl), SIZE_MAX);
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return createModeless(*t, instance, owner, proc, param);
}

HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                               LPARAM param) {
    auto t = templateResource(instance, name);
    return t ? createModeless(*t, instance, owner, proc, param) : nullptr;
}
