// The painting calls: update regions (InvalidateRect, ValidateRect, GetUpdateRect), the paint
// cycle (BeginPaint, EndPaint, UpdateWindow) and device contexts on windows (GetDC, ReleaseDC).
#include <algorithm>
#include <cassert>
#include <cstring>

#include "../Api/Gdi.h"
#include "../Api/Kernel.h"
#include "../Gdi/DeviceContext.h"
#include "../Host/Host.h"
#include "UpdateRegion.h"
#include "WindowGeometry.h"
#include "WindowSurface.h"
#include "WindowTable.h"

using vorn::user::Window;

namespace {

// Sets the last error when the handle is unknown, so callers here just return their failure value.
Window* lookup(HWND hwnd) {
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// Sends WM_PAINT to the window and then to each of its descendants that is owed one.
bool paintNow(HWND hwnd) {
    bool painted = false;
    if (vorn::user::nextWindowToPaint(hwnd) != nullptr) {
        SendMessageA(hwnd, WM_PAINT, 0, 0);
        painted = true;
    }
    // Looked up afresh because the WM_PAINT handler may have destroyed the window.
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) return painted;
    // Walks a copy of the children, since a handler can create or destroy windows and change the
    // list meanwhile.
    for (HWND child : std::vector<HWND>(window->children)) {
        // A sibling's handler may have destroyed this child, so it is looked up first. paintNow()
        // stands left of the || so that it runs even when painted is already true.
        if (vorn::user::windows().find(child) != nullptr) painted = paintNow(child) || painted;
    }
    return painted;
}

}  // namespace

BOOL WINAPI InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (hwnd == nullptr) {
        // A null window means every top-level window, each invalidated whole; rect is ignored.
        for (HWND top : vorn::user::windows().topLevel()) {
            vorn::user::invalidateWindow(*vorn::user::windows().find(top), nullptr, erase != 0);
        }
        return TRUE;
    }
    Window* window = lookup(hwnd);
    if (window == nullptr) return FALSE;
    vorn::user::invalidateWindow(*window, rect, erase != 0);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND hwnd, const RECT* rect) {
    Window* window = lookup(hwnd);
    if (window == nullptr) return FALSE;
    vorn::user::validateWindow(*window, rect);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase) {
    Window* window = lookup(hwnd);
    if (window == nullptr) return FALSE;
    // Taken before the erase, whose handler can change the update region or destroy the window;
    // the answer describes the region as it was at the call.
    RECT bounds = window->paint.update.bounds();
    // The erase is done here, once; the paint that follows owes none.
    if (erase && window->paint.erase && !window->paint.update.empty()) {
        vorn::gdi::Region area = window->paint.update;
        // Cleared before the message is sent, so that a BeginPaint inside the handler does not
        // erase a second time.
        window->paint.erase = false;
        if (HDC hdc = vorn::user::openWindowDc(*window, &area)) {
            SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
            // The handler may have destroyed the window, and then there is no window left to close
            // the DC on.
            if (Window* still = vorn::user::windows().find(hwnd)) {
                vorn::user::closeWindowDc(*still, hdc);
            }
        }
    }
    if (rect != nullptr) *rect = bounds;
    return !vorn::gdi::rectIsEmpty(bounds);
}

HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    Window* window = lookup(hwnd);
    if (window == nullptr || paint == nullptr) {
        if (window != nullptr) SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // One paint at a time per window: every BeginPaint has its EndPaint before the next.
    assert(window->paint.paintDc == nullptr && "BeginPaint without EndPaint");
    // Region and erase flag are copied before validateWindow() runs, because they are still needed
    // after it: the region as the DC's clip and as rcPaint, the flag to decide on WM_ERASEBKGND.
    vorn::gdi::Region area = window->paint.update;
    bool erase = window->paint.erase;
    // Works from the bounds, not the exact region: damage at {0, 0, 10, 10} and {90, 90, 100, 100}
    // also reaches children lying between the two corners.
    if (!area.empty()) vorn::user::invalidateChildrenUnder(*window, area.bounds());
    vorn::user::validateWindow(*window, nullptr);
    HDC hdc = vorn::user::openWindowDc(*window, &area);
    if (hdc == nullptr) return nullptr;
    // Recorded before the erase message, so that ReleaseDC() already refuses this DC while the
    // handler runs.
    window->paint.paintDc = hdc;
    std::memset(paint, 0, sizeof *paint);
    paint->hdc = hdc;
    paint->rcPaint = area.bounds();
    if (erase) {
        // fErase ends up TRUE when the handler returned 0, which means the background was not
        // erased and the program has to do it. If no erase was owed, it keeps the 0 from memset.
        paint->fErase = SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) == 0;
    }
    return hdc;
}

BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    Window* window = lookup(hwnd);
    if (window == nullptr || paint == nullptr) return FALSE;
    assert(paint->hdc == window->paint.paintDc && "EndPaint without its BeginPaint");
    // Builds without asserts get here with a foreign DC; it is refused and the paint in progress
    // stays open.
    if (paint->hdc != window->paint.paintDc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Must be reset, or the next BeginPaint on this window would trip its assert.
    window->paint.paintDc = nullptr;
    vorn::user::closeWindowDc(*window, paint->hdc);
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND hwnd) {
    if (lookup(hwnd) == nullptr) return FALSE;
    // Presents and advances the frame only when something was painted, so calling this on an
    // up-to-date window has no such effect.
    if (paintNow(hwnd)) {
        // Painting outside the loop (a slide, a splash): show it, and let a virtual clock move.
        vorn::user::presentDrawnWindows();
        vorn::host::current().frameElapsed();
    }
    return TRUE;
}

HDC WINAPI GetDC(HWND hwnd) {
    // The screen as a whole holds no pixels of ours: its DC measures text and draws nothing.
    if (hwnd == nullptr) {
        // The null target is also how ReleaseDC() later recognises a screen DC.
        return vorn::gdi::createDc(nullptr, POINT{0, 0}, {});
    }
    Window* window = lookup(hwnd);
    return window != nullptr ? vorn::user::openFollowingDc(*window) : nullptr;
}

HDC WINAPI GetWindowDC(HWND hwnd) {
    if (hwnd == nullptr) return GetDC(nullptr);
    Window* window = lookup(hwnd);
    return window != nullptr ? vorn::user::openWholeWindowDc(*window) : nullptr;
}

int WINAPI ReleaseDC(HWND hwnd, HDC hdc) {
    if (hwnd == nullptr) {
        vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(hdc);
        // With a null window only a DC without a target is deleted; a window's DC passed here by
        // mistake stays open and the result is 0.
        bool screen = dc != nullptr && !dc->target;
        return screen && vorn::gdi::deleteDc(hdc) ? 1 : 0;
    }
    Window* window = vorn::user::windows().find(hwnd);
    // A DC from BeginPaint is left to EndPaint(), which would otherwise be handed one already
    // closed.
    if (window == nullptr || hdc == window->paint.paintDc) return 0;
    return vorn::user::closeWindowDc(*window, hdc) ? 1 : 0;
}

BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* window = lookup(hwnd);
    if (window == nullptr || point == nullptr) return FALSE;
    // Converts in place. With the client origin at (103, 122), the point (5, 5) becomes (108,
    // 127).
    POINT origin = vorn::user::screenOriginOfClient(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    Window* window = lookup(hwnd);
    if (window == nullptr || point == nullptr) return FALSE;
    // The reverse of ClientToScreen(); points left of or above the client area come out negative.
    POINT origin = vorn::user::screenOriginOfClient(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}
