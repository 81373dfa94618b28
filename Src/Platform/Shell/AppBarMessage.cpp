// SHAppBarMessage: the appbar requests, checked and handed to the appbar manager.
#include "../Api/Kernel.h"
#include "../Api/Shell.h"
#include "../Api/User.h"
#include "../Host/Host.h"
#include "AppBarManager.h"

using vorn::shell::AppBarManager;

namespace {

// Returns zero as the API's failure value, with the reason left in the last error.
UINT_PTR fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool validEdge(UINT edge) {
    // UINT has no negative values, so one comparison covers the range from ABE_LEFT (0) to
    // ABE_BOTTOM (3), the edges the manager has slots for.
    return edge <= ABE_BOTTOM;
}

UINT_PTR taskbarState() {
    vorn::host::Taskbar taskbar = vorn::host::current().desktop().taskbar();
    // The two bits are independent: a taskbar that is both on top and autohiding gives 2 | 1 = 3,
    // and one that is neither gives 0, which is an answer and not an error.
    return (taskbar.alwaysOnTop ? ABS_ALWAYSONTOP : 0) | (taskbar.autoHide ? ABS_AUTOHIDE : 0);
}

// The requests that negotiate a strip: the answer goes back into rc.
UINT_PTR position(DWORD msg, APPBARDATA& data) {
    if (!validEdge(data.uEdge)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    auto& manager = AppBarManager::instance();
    std::optional<RECT> fitted = msg == ABM_QUERYPOS
                                     ? manager.queryPos(data.hWnd, data.uEdge, data.rc)
                                     : manager.setPos(data.hWnd, data.uEdge, data.rc);
    // The window is not registered. The result is FALSE, rc keeps the caller's proposal and no
    // last error is set here.
    if (!fitted) {
        return FALSE;
    }
    data.rc = *fitted;
    return TRUE;
}

}  // namespace

UINT_PTR WINAPI SHAppBarMessage(DWORD msg, PAPPBARDATA data) {
    if (data == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    auto& manager = AppBarManager::instance();
    // Done before each request, so that a destroyed window neither takes up space in a negotiation
    // nor keeps an autohide edge from a new bar.
    manager.dropDeadBars();
    switch (msg) {
        case ABM_NEW:
            if (!IsWindow(data->hWnd)) {
                return fail(ERROR_INVALID_WINDOW_HANDLE);
            }
            // A second ABM_NEW for the same window returns FALSE and leaves the first callback
            // message in force.
            return manager.add(data->hWnd, data->uCallbackMessage);
        case ABM_REMOVE: return manager.remove(data->hWnd);
        case ABM_QUERYPOS:
        case ABM_SETPOS: return position(msg, *data);
        case ABM_GETSTATE: return taskbarState();
        case ABM_GETTASKBARPOS: {
            vorn::host::Taskbar taskbar = vorn::host::current().desktop().taskbar();
            data->uEdge = taskbar.strip.edge;
            data->rc = taskbar.strip.rect;
            return TRUE;
        }
        case ABM_GETAUTOHIDEBAR:
            if (!validEdge(data->uEdge)) {
                return fail(ERROR_INVALID_PARAMETER);
            }
            // Zero here means that the edge has no autohide bar; unlike the bad edge above, it
            // sets no last error.
            return reinterpret_cast<UINT_PTR>(manager.autoHideBar(data->uEdge));
        case ABM_SETAUTOHIDEBAR:
            if (!validEdge(data->uEdge)) {
                return fail(ERROR_INVALID_PARAMETER);
            }
            if (!IsWindow(data->hWnd)) {
                return fail(ERROR_INVALID_WINDOW_HANDLE);
            }
            // A nonzero lParam claims the edge and zero gives it up; the window must exist for
            // both.
            return manager.setAutoHideBar(data->hWnd, data->uEdge, data->lParam != 0);
        // Acknowledged without any change to the register.
        case ABM_ACTIVATE:
        case ABM_WINDOWPOSCHANGED: return TRUE;
        default: return fail(ERROR_INVALID_PARAMETER);
    }
}
