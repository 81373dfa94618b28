// The mouse: capture, the pointer position, cursors; and the desktop window.
#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "InputRouter.h"
#include "SystemClasses.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace {

using vorn::host::kStockCursorBase;

constexpr WORD kStockCursors[] = {32512, 32513, 32514, 32515, 32516, 32642,
                                  32643, 32644, 32645, 32646, 32648, 32649};

}  // namespace

using vorn::user::inputState;

// Returns the window that had the capture before. An unknown handle is refused before any state
// changes, while null is accepted and clears the capture.
HWND WINAPI SetCapture(HWND hwnd) {
    HWND previous = inputState().capture;
    if (hwnd != nullptr && vorn::user::windows().find(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Stored before anyone is told, so that a WM_CAPTURECHANGED handler calling GetCapture()
    // already sees the new window. With A holding the capture, SetCapture(B) tells the host about
    // B, sends A the message with B in lParam and returns A. Setting A again does neither.
    inputState().capture = hwnd;
    if (previous != hwnd) vorn::host::current().captureChanged(hwnd);
    // The recorded window may have been destroyed since it took the capture, hence the IsWindow
    // test.
    if (previous != nullptr && previous != hwnd && IsWindow(previous)) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return previous;
}

BOOL WINAPI ReleaseCapture() {
    HWND previous = inputState().capture;
    // Cleared before the message goes out: a handler that calls ReleaseCapture() itself finds null
    // and sends nothing more.
    inputState().capture = nullptr;
    if (previous != nullptr) vorn::host::current().captureChanged(nullptr);
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
    }
    return TRUE;
}

HWND WINAPI GetCapture() {
    return inputState().capture;
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *point = vorn::user::inputRouter().cursor();
    return TRUE;
}

BOOL WINAPI SetCursorPos(int x, int y) {
    // Goes through the router as a mouse move, the same object GetCursorPos() reads the position
    // from.
    vorn::user::inputRouter().mouse(vorn::host::MouseAction::Move, POINT{x, y});
    return TRUE;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    auto id = reinterpret_cast<std::uintptr_t>(name);
    // A name below 0x10000 is a number in place of a string pointer. It must be in the stock list:
    // 32512 gives the handle kStockCursorBase + 32512, while 32517 fails with
    // ERROR_RESOURCE_NAME_NOT_FOUND.
    if (instance == nullptr && id < 0x10000) {
        for (WORD stock : kStockCursors) {
            if (stock == id) return reinterpret_cast<HCURSOR>(kStockCursorBase + id);
        }
    }
    // FIXME: cursors of the program's own resources come with the resource compiler.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    HCURSOR previous = inputState().cursor;
    inputState().cursor = cursor;
    // The host hears of a change only, so a program may set the same cursor on every mouse move at
    // no cost there.
    if (cursor != previous) vorn::host::current().cursorChanged(cursor);
    return previous;
}

HCURSOR WINAPI GetCursor() {
    return inputState().cursor;
}

HWND WINAPI GetDesktopWindow() {
    static HWND desktop = nullptr;
    // The remembered handle is checked on each call, so after the window table has been cleared a
    // new desktop is made rather than a dead handle returned.
    if (vorn::user::windows().find(desktop) == nullptr) {
        // Never in the z-order of top-level windows: nothing can click or paint it.
        vorn::user::Window* window = vorn::user::windows().create();
        SIZE screen = vorn::host::current().screenSize();
        window->rect = RECT{0, 0, screen.cx, screen.cy};
        window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        window->proc = DefWindowProcA;
        window->thread = std::this_thread::get_id();
        window->cls = vorn::user::desktopClass();
        desktop = window->handle;
    }
    return desktop;
}
