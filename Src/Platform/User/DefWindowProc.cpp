// The default handling of messages a window procedure passes on.
#include <cstring>

#include "../Api/Gdi.h"
#include "WindowTable.h"

namespace {

constexpr LRESULT kHitNowhere = 0;
constexpr LRESULT kHitClient = 1;

LRESULT copyText(const std::string& text, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0) {
        return 0;
    }
    auto* out = reinterpret_cast<char*>(buffer);
    size_t count = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT hitTest(const vorn::user::Window& window, LPARAM lParam) {
    RECT r = vorn::user::screenRect(window);
    LONG x = static_cast<SHORT>(LOWORD(lParam));
    LONG y = static_cast<SHORT>(HIWORD(lParam));
    bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return inside ? kHitClient : kHitNowhere;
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

LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    vorn::user::Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (msg) {
        case WM_NCCREATE: return TRUE;
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_NCHITTEST: return hitTest(*window, lParam);
        case WM_GETTEXT: return copyText(window->text, wParam, lParam);
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(window->text.size());
        case WM_SETTEXT:
            window->text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
            return TRUE;
        case WM_QUERYENDSESSION: return TRUE;
        case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
        case WM_PAINT: return paint(hwnd);
        case WM_ERASEBKGND: return eraseBackground(*window, reinterpret_cast<HDC>(wParam));
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: return controlColors(reinterpret_cast<HDC>(wParam), msg);
        default: return 0;
    }
}
