// The default handling of messages a window procedure passes on.
#include <cstring>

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
        default: return 0;
    }
}
