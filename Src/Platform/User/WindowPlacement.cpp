// MoveWindow and SetWindowPos: a window's rectangle and its place in the z-order. Top-level
// windows keep their z-order in the window table, topmost windows above all others.
#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "Activation.h"
#include "UpdateRegion.h"
#include "WindowEvents.h"
#include "WindowGeometry.h"
#include "WindowSurface.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

bool isTopmost(HWND hwnd) {
    Window* window = windows().find(hwnd);
    return window != nullptr && (window->exStyle & WS_EX_TOPMOST) != 0;
}

// Puts a top-level window at the top of its band, or at the very bottom.
void restack(Window& window, HWND insertAfter) {
    auto& order = windows().topLevel();
    std::erase(order, window.handle);
    if (insertAfter == HWND_TOPMOST) {
        window.exStyle |= WS_EX_TOPMOST;
    } else if (insertAfter == HWND_NOTOPMOST || insertAfter == HWND_BOTTOM) {
        window.exStyle &= ~static_cast<DWORD>(WS_EX_TOPMOST);
    }
    if (insertAfter == HWND_BOTTOM) {
        order.insert(order.begin(), window.handle);
        return;
    }
    // Above every window of its band: topmost windows at the end, the others before them.
    auto place = order.end();
    if ((window.exStyle & WS_EX_TOPMOST) == 0) {
        place = order.begin();
        while (place != order.end() && !isTopmost(*place)) ++place;
    }
    order.insert(place, window.handle);
}

const char* zorderName(HWND insertAfter) {
    if (insertAfter == HWND_TOPMOST) return "topmost";
    if (insertAfter == HWND_NOTOPMOST) return "notopmost";
    if (insertAfter == HWND_BOTTOM) return "bottom";
    return "top";
}

void resize(Window& window, RECT rect, bool redraw) {
    HWND hwnd = window.handle;
    RECT old = window.rect;
    bool moved = old.left != rect.left || old.top != rect.top;
    bool sized = old.right - old.left != rect.right - rect.left ||
                 old.bottom - old.top != rect.bottom - rect.top;
    if (!moved && !sized) return;
    window.rect = rect;
    noteWindowLayoutChanged();
    recordWindow("move", window);
    if (redraw) {
        InvalidateRect(hwnd, nullptr, TRUE);
        if (Window* parent = windows().find(window.parent)) {
            // What the window left shows its parent and the siblings it lay over again.
            invalidateUncovered(*parent, old, hwnd);
        }
    }
    RECT client = clientRect(window);
    if (sized) SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    if (moved && IsWindow(hwnd)) {
        POINT origin = clientOrigin(window);
        SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(rect.left + origin.x, rect.top + origin.y));
    }
}

}  // namespace

}  // namespace vorn::user

using vorn::user::Window;

BOOL WINAPI SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT rect = window->rect;
    if ((flags & SWP_NOMOVE) == 0) {
        LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
        rect = RECT{x, y, x + width, y + height};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        rect.right = rect.left + (cx < 0 ? 0 : cx);
        rect.bottom = rect.top + (cy < 0 ? 0 : cy);
    }
    vorn::user::resize(*window, rect, (flags & SWP_NOREDRAW) == 0);
    window = vorn::user::windows().find(hwnd);
    if (window == nullptr) return TRUE;
    if ((flags & SWP_NOZORDER) == 0 && !window->isChild()) {
        vorn::user::restack(*window, insertAfter);
        vorn::user::recordZOrder(*window, vorn::user::zorderName(insertAfter));
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOWNA);
    if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
    if ((flags & SWP_NOACTIVATE) == 0 && !window->isChild() && window->visible()) {
        vorn::user::activate(hwnd, WA_ACTIVE);
    }
    // A virtual clock moves on as a frame is shown, so that loops timed by the tick count end.
    if (!window->isChild()) vorn::host::current().frameElapsed();
    return TRUE;
}

BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}
