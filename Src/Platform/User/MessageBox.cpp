// MessageBoxA: a real modal window with its icon, its text and its buttons, measured in the
// dialog font and painted like any window, run in a nested message loop until a button is
// chosen. Enter picks the default button; Escape and the close box pick Cancel, or OK when OK is
// the only button; the letter of "&Yes", "&No" and the like, with Alt or without, picks that one.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../Api/Gdi.h"
#include "../Api/Kernel.h"
#include "../Gdi/Dpi.h"
#include "../Host/Host.h"
#include "DialogKeys.h"
#include "ErrorBoxes.h"
#include "MessageQueue.h"
#include "SystemClasses.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace {

// The buttons from left to right, each with the id MessageBoxA returns for it. No id is 0, which
// lets 0 stand for "nothing chosen yet" in BoxState.
struct ButtonSet {
    std::vector<std::pair<int, const char*>> buttons;
    int escapeId;  // 0 when Escape does nothing
};

ButtonSet buttonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, IDCANCEL};
        case MB_ABORTRETRYIGNORE:
            return {{{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}}, 0};
        case MB_YESNOCANCEL:
            return {{{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}}, IDCANCEL};
        case MB_YESNO: return {{{IDYES, "&Yes"}, {IDNO, "&No"}}, 0};
        case MB_RETRYCANCEL: return {{{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}}, IDCANCEL};
        // MB_OK comes here, as does any type without a case of its own.
        default: return {{{IDOK, "OK"}}, IDOK};
    }
}

// The box's measures at the system DPI: made for 96 dpi and scaled, the icon the system's.
struct Measures {
    int margin = vorn::gdi::scaledForDpi(12);
    int icon = GetSystemMetrics(SM_CXICON);
    int buttonWidth = vorn::gdi::scaledForDpi(75);
    int buttonHeight = vorn::gdi::scaledForDpi(23);
    int buttonGap = vorn::gdi::scaledForDpi(6);
    // Added once to the label's width, so it covers both sides together.
    int buttonPadding = vorn::gdi::scaledForDpi(16);
};
// The ids of the text and the icon differ from each button's id, so GetDlgItem with the default id
// finds the button.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x0014;

// The icon each MB_ICON style shows.
constexpr std::pair<UINT, WORD> kIcons[] = {
    {MB_ICONHAND, 32513},
    {MB_ICONQUESTION, 32514},
    {MB_ICONEXCLAMATION, 32515},
    {MB_ICONASTERISK, 32516},
};

HICON iconFor(UINT type) {
    for (const auto& [style, id] : kIcons) {
        // The styles are values in a masked field, not single bits: MB_ICONEXCLAMATION (0x30)
        // contains the bits of both MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20). Hence the whole
        // field is compared.
        if ((type & MB_ICONMASK) == style) return LoadIconA(nullptr, MAKEINTRESOURCEA(id));
    }
    return nullptr;
}

// Texts measured in the dialog font, as the box will draw them; long lines wrap at about half
// the screen's width.
SIZE measure(const char* text, UINT format, int wrapWidth) {
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    RECT r{0, 0, wrapWidth, 0};
    // DT_CALCRECT draws nothing and fits the rectangle to the text. A single line grows it to the
    // right, so a wrap width of 0 is enough for button labels.
    DrawTextA(hdc, text, -1, &r, format | DT_CALCRECT);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

// What the window procedure and the nested loop share. It lives on MessageBoxA's stack and the box
// points to it through GWLP_USERDATA; the loop runs while result is 0.
struct BoxState {
    int result = 0;
    int escapeId = 0;
    int defaultId = IDOK;
};

// Only records the choice; the loop in runModal sees it and MessageBoxA destroys the box. Until
// the state is attached, and after it is detached, each message gets the default handling.
LRESULT CALLBACK MessageBox_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (state != nullptr && msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        state->result = LOWORD(wParam);
        return 0;
    }
    if (state != nullptr && msg == WM_CLOSE) {
        // An escapeId of 0 leaves the result at 0, so closing a Yes/No box does nothing and the
        // loop goes on.
        state->result = state->escapeId;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Builds the hidden box and its children from measured sizes. Returns null when the window cannot
// be made; the caller attaches the state, shows the box and destroys it.
HWND createBox(const std::string& title, const std::string& text, UINT type, const ButtonSet& set,
               int defaultId, HWND owner) {
    HICON icon = iconFor(type);
    const Measures m;
    SIZE screen = vorn::host::current().screenSize();
    UINT textFormat = DT_LEFT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
    SIZE textExtent = measure(text.c_str(), textFormat, std::max(screen.cx / 2, 200));
    int buttonWidth = m.buttonWidth;
    for (const auto& [id, label] : set.buttons) {
        // The buttons share one width, that of the widest label with its padding, but no less than
        // the standard width.
        buttonWidth = std::max(buttonWidth, measure(label, DT_SINGLELINE, 0).cx + m.buttonPadding);
    }
    // One gap fewer than buttons: three of width 75 with gaps of 6 take 3 * 81 - 6 = 237.
    int buttonsWidth =
        static_cast<int>(set.buttons.size()) * (buttonWidth + m.buttonGap) - m.buttonGap;
    int contentWidth = textExtent.cx + (icon ? m.icon + m.margin : 0);
    int width = std::max(contentWidth, buttonsWidth) + 2 * m.margin;
    int bodyHeight = std::max(static_cast<int>(textExtent.cy), icon ? m.icon : 0);
    int height = m.margin + bodyHeight + m.margin + m.buttonHeight + m.margin;
    int x = std::max(0, (screen.cx - width) / 2);
    int y = std::max(0, (screen.cy - height) / 2);
    DWORD exStyle = (type & (MB_TOPMOST | MB_SYSTEMMODAL)) != 0 ? WS_EX_TOPMOST : 0;
    RECT frame{x, y, x + width, y + height};
    // The sizes so far are for the client area; this adds the border and caption. The styles have
    // to match those given to CreateWindowExA, or the contents would not fit.
    AdjustWindowRectEx(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU, FALSE,
                       exStyle | WS_EX_DLGMODALFRAME);
    HWND box = CreateWindowExA(exStyle | WS_EX_DLGMODALFRAME, vorn::user::kDialogClass,
                               title.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, frame.left,
                               frame.top, frame.right - frame.left, frame.bottom - frame.top,
                               IsWindow(owner) ? owner : nullptr, nullptr, nullptr, nullptr);
    if (box == nullptr) {
        return nullptr;
    }
    // Replaces the procedure of this one window, not of its class. Messages sent during creation
    // have already gone to the class's own.
    SetWindowLongPtrA(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MessageBox_Proc));
    int textLeft = m.margin;
    if (icon != nullptr) {
        HWND iconStatic = CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_ICON,
                                          m.margin, m.margin, m.icon, m.icon, box,
                                          reinterpret_cast<HMENU>(kIconId), nullptr, nullptr);
        SendMessageA(iconStatic, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
        textLeft += m.icon + m.margin;
    }
    // A line of text beside the icon sits at its middle.
    int textTop = m.margin + std::max(0, (bodyHeight - static_cast<int>(textExtent.cy)) / 2);
    CreateWindowExA(0, "STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                    textLeft, textTop, textExtent.cx, textExtent.cy, box,
                    reinterpret_cast<HMENU>(kTextId), nullptr, nullptr);
    int buttonX = (width - buttonsWidth) / 2;
    int buttonY = height - m.margin - m.buttonHeight;
    for (const auto& [id, label] : set.buttons) {
        DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP |
                      (id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        // For a child window the menu argument is its id, which comes back in the low word of
        // WM_COMMAND and becomes the result.
        CreateWindowExA(0, "BUTTON", label, style, buttonX, buttonY, buttonWidth, m.buttonHeight,
                        box, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        buttonX += buttonWidth + m.buttonGap;
    }
    return box;
}

// True for the box itself and for windows below it, so keys meant for other windows of the thread
// pass through the loop untouched.
bool belongsTo(HWND hwnd, HWND box) {
    for (HWND h = hwnd; h != nullptr; h = GetParent(h)) {
        if (h == box) {
            return true;
        }
    }
    return false;
}

// Runs the nested loop until a button is chosen.
void runModal(HWND box, BoxState& state) {
    // Called when the host can give no more input: it chooses the default button by posting the
    // same command a click sends. It holds a reference to state, so it must be popped before state
    // goes out of scope.
    vorn::user::modalLoops().push([box, &state] {
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(state.defaultId, BN_CLICKED), 0);
    });
    // The window check ends the loop if the box is destroyed by other means; the result then stays
    // 0.
    while (state.result == 0 && IsWindow(box)) {
        MSG msg;
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // WM_QUIT was meant for the program's own loop. It is posted again with its exit code
            // so that the outer loop ends too, and the box answers with its default button.
            PostQuitMessage(static_cast<int>(msg.wParam));
            state.result = state.defaultId;
            break;
        }
        // Handled before dispatching, so the focused control never sees these keys. Enter takes
        // the default button wherever the focus is; Escape is swallowed even when it has no button
        // to pick.
        if (msg.message == WM_KEYDOWN && belongsTo(msg.hwnd, box) &&
            (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
            if (msg.wParam == VK_RETURN) {
                state.result = state.defaultId;
            } else if (state.escapeId != 0) {
                state.result = state.escapeId;
            }
            continue;
        }
        // "&Yes" and the like answer to their letter, as in a dialog.
        if ((msg.message == WM_CHAR || msg.message == WM_SYSCHAR) && belongsTo(msg.hwnd, box) &&
            vorn::user::selectByMnemonic(box, msg)) {
            continue;
        }
        // Puts the key's character message at the front of the queue, where the next turn tests it
        // as a mnemonic.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    vorn::user::modalLoops().pop();
}

}  // namespace

int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    std::string title = caption != nullptr ? caption : "Error";
    std::string body = text != nullptr ? text : "";
    vorn::host::current().record(vorn::host::Event("messagebox")
                                     .addAnsi("title", title)
                                     .addAnsi("text", body)
                                     .add("style", type));
    vorn::user::logErrorBox(title, body, type);

    ButtonSet set = buttonsFor(type);
    // MB_DEFBUTTON2 is 0x100, which gives index 1. An index past the end falls back to the last
    // button: MB_DEFBUTTON3 on a Yes/No box picks No.
    size_t defaultIndex = std::min<size_t>((type & MB_DEFMASK) >> 8, set.buttons.size() - 1);
    BoxState state{.escapeId = set.escapeId, .defaultId = set.buttons[defaultIndex].first};

    HWND box = createBox(title, body, type, set, state.defaultId, owner);
    // Returns before the owner is disabled, so there is nothing to undo.
    if (box == nullptr) {
        return 0;
    }
    // Must come before the loop: without the state the procedure would ignore the buttons.
    SetWindowLongPtrA(box, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    // An owner that was already disabled is left alone here and so is not enabled by mistake
    // afterwards.
    bool disableOwner = owner != nullptr && IsWindow(owner) && IsWindowEnabled(owner);
    if (disableOwner) {
        EnableWindow(owner, FALSE);
    }
    HWND previousFocus = GetFocus();
    HWND previousActive = GetActiveWindow();
    ShowWindow(box, SW_SHOW);
    SetFocus(GetDlgItem(box, state.defaultId));

    runModal(box, state);

    // Enabled again before the box goes, so that the owner can take the activation when its popup
    // is destroyed.
    if (disableOwner) {
        EnableWindow(owner, TRUE);
    }
    // Detached first, because DestroyWindow still sends messages to the procedure.
    SetWindowLongPtrA(box, GWLP_USERDATA, 0);
    DestroyWindow(box);
    // Without an owner, the window that was active before is activated again explicitly, if it is
    // still visible.
    if (owner == nullptr && previousActive != nullptr && IsWindowVisible(previousActive)) {
        SetActiveWindow(previousActive);
    }
    // The nested loop dispatches messages for other windows too, so the earlier focus window may
    // be gone by now.
    if (IsWindow(previousFocus)) {
        SetFocus(previousFocus);
    }
    vorn::host::current().record(
        vorn::host::Event("messagebox-closed").addAnsi("title", title).add("result", state.result));
    return state.result;
}
