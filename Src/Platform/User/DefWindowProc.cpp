// The default handling of messages a window procedure passes on.
#include <cstring>

#include "../Api/Gdi.h"
#include "../Kernel/CodePage.h"
#include "NonClient.h"
#include "WindowTable.h"

namespace {

LRESULT copyText(const std::string& text, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0) {
        return 0;
    }
    auto* out = reinterpret_cast<char*>(buffer);
    // A text cut short ends between two characters.
    size_t count = vorn::kernel::ansiPrefixLength(text, static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The class cursor over the client area, the sizing cursors over a sizing frame.
LRESULT setCursor(const vorn::user::Window& window, WORD hit) {
    LPCSTR shape = IDC_ARROW;
    if (hit == HTLEFT || hit == HTRIGHT) shape = IDC_SIZEWE;
    if (hit == HTTOP || hit == HTBOTTOM) shape = IDC_SIZENS;
    if (hit == HTTOPLEFT || hit == HTBOTTOMRIGHT) shape = IDC_SIZENWSE;
    if (hit == HTTOPRIGHT || hit == HTBOTTOMLEFT) shape = IDC_SIZENESW;
    HCURSOR cursor = LoadCursorA(nullptr, shape);
    if (hit == HTCLIENT && window.cls->cursor != nullptr) cursor = window.cls->cursor;
    SetCursor(cursor);
    return TRUE;
}

// A window that does not paint itself is validated, so that its WM_PAINT stops coming.
LRESULT paint(HWND hwnd) {
    PAINTSTRUCT ps;
    if (BeginPaint(hwnd, &ps) != nullptr) EndPaint(hwnd, &ps);
    return 0;
}

// The class brush, a brush handle or a system colour given as COLOR_x + 1.
LRESULT eraseBackground(const vorn::user::Window& window, HDC hdc) {
    HBRUSH brush = window.cls->background;
    if (brush == nullptr) {
        return 0;
    }
    RECT client;
    GetClientRect(window.handle, &client);
    return FillRect(hdc, &client, brush) != 0 ? 1 : 0;
}

// Controls ask their parent for colours; by default they are the dialog face's.
LRESULT controlColors(HDC hdc, UINT msg) {
    SetTextColor(hdc, GetSysColor(msg == WM_CTLCOLORBTN ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
    SetBkColor(hdc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

namespace vorn::user {

void requestClose(HWND hwnd) {
    Window* window = windows().find(hwnd);
    while (window != nullptr && window->isChild()) window = windows().find(window->parent);
    // Only a window with a close box closes this way; a disabled one (the owner of a modal
    // dialog) waits for the dialog.
    if (window == nullptr || (window->style & WS_SYSMENU) == 0 || !window->enabled()) return;
    PostMessageA(window->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace vorn::user

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    vorn::user::Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return 0;
    }
    // FIXME: the release of the right button does not yet become WM_CONTEXTMENU.
    switch (msg) {
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_NCHITTEST:
            return vorn::user::nonClientHitTest(*window, POINT{static_cast<SHORT>(LOWORD(lParam)),
                                                               static_cast<SHORT>(HIWORD(lParam))});
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE &&
                !vorn::user::isSelfOrDescendant(hwnd, GetFocus())) {
                SetFocus(hwnd);
            }
            return 0;
        case WM_SETCURSOR: return setCursor(*window, LOWORD(lParam));
        case WM_NCLBUTTONUP:
            if (wParam == HTCLOSE) PostMessageA(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageA(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case WM_SYSKEYDOWN:
            // Alt+F4 closes the top-level window, as its close box does.
            if (wParam == VK_F4 && (lParam & (1L << 29)) != 0) vorn::user::requestClose(hwnd);
            return 0;
        case WM_GETTEXT: return copyText(window->text, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
        case WM_SETTEXT:
            window->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            return TRUE;
        case WM_QUERYENDSESSION: return TRUE;
        // A list box that asks its owner about a key does its own with it.
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM: return -1;
        case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
        case WM_MOUSEWHEEL:
            // A child that does not scroll passes the wheel on, up to a window that does.
            if (window->isChild() && window->parent != nullptr) {
                return SendMessageA(window->parent, msg, wParam, lParam);
            }
            return 0;
        case WM_PAINT: return paint(hwnd);
        case WM_ERASEBKGND: return eraseBackground(*window, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: return controlColors(reinterpret_cast<HDC>(wParam), msg);
        default: return 0;
    }
}
