// Queries and changes of single windows: existence, visibility, longs, text, rectangles,
// relatives, enabling.
#include <cstring>

#include "../Api/Kernel.h"
#include "Activation.h"
#include "SessionWindows.h"
#include "UpdateRegion.h"
#include "WindowEvents.h"
#include "WindowGeometry.h"
#include "WindowSurface.h"
#include "WindowTable.h"

using vorn::user::Window;

namespace {

// Finds a window for the API calls below and sets the last error when the handle is unknown, so
// callers only need to return their failure value.
Window* lookup(HWND hwnd) {
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    }
    return window;
}

// Whether a non-negative offset names bytes inside the window's extra bytes.
bool extraInRange(const Window& window, int offset, size_t size) {
    // The sign is tested first, because a negative offset would become huge as size_t. With 8
    // extra bytes, a LONG at offset 4 fits (4 + 4 = 8), but an 8-byte value there does not (12).
    if (offset < 0 || static_cast<size_t>(offset) + size > window.extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return false;
    }
    return true;
}

// Copies the bytes out because the offset need not be aligned. A LONG goes through a variable of
// its own so that its sign is extended: four bytes of 0xFF read as -1. The caller must have
// checked the range.
LONG_PTR readExtra(const Window& window, int offset, size_t size) {
    LONG_PTR value = 0;
    if (size == sizeof(LONG)) {
        LONG small = 0;
        std::memcpy(&small, window.extra.data() + offset, size);
        value = small;
    } else {
        std::memcpy(&value, window.extra.data() + offset, size);
    }
    return value;
}

void writeExtra(Window& window, int offset, size_t size, LONG_PTR value) {
    if (size == sizeof(LONG)) {
        LONG small = static_cast<LONG>(value);
        std::memcpy(window.extra.data() + offset, &small, size);
    } else {
        std::memcpy(window.extra.data() + offset, &value, size);
    }
}

// The named indexes are negative and choose a field of the window; whatever is left is taken as an
// offset into the extra bytes, where size matters. An unknown negative index fails the range
// check.
LONG_PTR getLong(HWND hwnd, int index, size_t size) {
    Window* window = lookup(hwnd);
    if (window == nullptr) {
        return 0;
    }
    switch (index) {
        case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
        case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
        case GWLP_HWNDPARENT:
            // One index serves both relations: a child answers with its parent, any other window
            // with its owner.
            return reinterpret_cast<LONG_PTR>(window->isChild() ? window->parent : window->owner);
        case GWLP_ID: return static_cast<LONG_PTR>(window->id);
        case GWL_STYLE: return static_cast<LONG>(window->style);
        case GWL_EXSTYLE: return static_cast<LONG>(window->exStyle);
        case GWLP_USERDATA: return window->userData;
        default: break;
    }
    if (!extraInRange(*window, index, size)) {
        return 0;
    }
    return readExtra(*window, index, size);
}

// Gives back the value from before the change, so it must be read before the switch writes. Zero
// may be a real previous value or a failure; the last error, cleared on success, tells them apart.
LONG_PTR setLong(HWND hwnd, int index, LONG_PTR value, size_t size) {
    Window* window = lookup(hwnd);
    if (window == nullptr) {
        return 0;
    }
    LONG_PTR previous = getLong(hwnd, index, size);
    switch (index) {
        case GWLP_WNDPROC: window->proc = reinterpret_cast<WNDPROC>(value); break;
        case GWLP_HINSTANCE: window->instance = reinterpret_cast<HINSTANCE>(value); break;
        case GWLP_ID: window->id = static_cast<UINT_PTR>(value); break;
        // Only the stored bits change, and the layout change is noted. Unlike ShowWindow, this
        // sends no message and invalidates nothing, even when WS_VISIBLE changes.
        case GWL_STYLE:
            window->style = static_cast<DWORD>(value);
            vorn::user::noteWindowLayoutChanged();
            break;
        case GWL_EXSTYLE: window->exStyle = static_cast<DWORD>(value); break;
        case GWLP_USERDATA: window->userData = value; break;
        case GWLP_HWNDPARENT:
            // A child's parent is left as it is; only the owner of other windows can be replaced
            // here.
            if (!window->isChild()) window->owner = reinterpret_cast<HWND>(value);
            break;
        default: {
            if (!extraInRange(*window, index, size)) {
                return 0;
            }
            writeExtra(*window, index, size, value);
        }
    }
    SetLastError(0);
    return previous;
}

}  // namespace

// Asks the table directly rather than through lookup, so an unknown handle is an answer and leaves
// the last error alone.
BOOL WINAPI IsWindow(HWND hwnd) {
    return vorn::user::windows().find(hwnd) != nullptr;
}

BOOL WINAPI IsWindowVisible(HWND hwnd) {
    // Climbs from the window through its parents. One hidden window on the way gives FALSE;
    // reaching a visible window that is not a child gives TRUE. A child whose parent is not in the
    // table counts as hidden.
    for (Window* window = vorn::user::windows().find(hwnd); window != nullptr;
         window = vorn::user::windows().find(window->parent)) {
        if (!window->visible()) {
            return FALSE;
        }
        if (!window->isChild()) {
            return TRUE;
        }
    }
    return FALSE;
}

// Returns whether the window was visible before, not whether the call succeeded. Every command but
// SW_HIDE counts as showing, and if the visibility would not change, nothing is sent, painted or
// activated.
BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    Window* window = lookup(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    BOOL wasVisible = window->visible();
    bool show = command != SW_HIDE;
    if (show == static_cast<bool>(wasVisible)) {
        return wasVisible;
    }
    SendMessageA(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, so the old pointer must not be used
    // after the message.
    window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return wasVisible;
    }
    // The style changes before the invalidation below, which depends on who is visible now.
    window->style = show ? (window->style | WS_VISIBLE) : (window->style & ~WS_VISIBLE);
    vorn::user::noteWindowLayoutChanged();
    vorn::user::recordWindow(show ? "show" : "hide", *window);
    // A window that appears is owed its whole paint; one that goes uncovers its parent.
    if (show) {
        vorn::user::invalidateWindow(*window, nullptr, true);
    } else if (Window* parent = vorn::user::windows().find(window->parent)) {
        vorn::user::invalidateUncovered(*parent, window->rect, hwnd);
    }
    if (!window->isChild()) {
        vorn::user::activationAfterShow(hwnd, command);
    }
    return wasVisible;
}

LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    // Cut to 32 bits: where pointers are wider, a window procedure or instance handle needs
    // GetWindowLongPtrA.
    return static_cast<LONG>(getLong(hwnd, index, sizeof(LONG)));
}

LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(setLong(hwnd, index, value, sizeof(LONG)));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    return getLong(hwnd, index, sizeof(LONG_PTR));
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    return setLong(hwnd, index, value, sizeof(LONG_PTR));
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (lookup(hwnd) == nullptr || buffer == nullptr || size <= 0) {
        return 0;
    }
    // The text comes from the window procedure by message, not from the stored field, so a control
    // or a subclass can answer with its own. The size counts the terminating null.
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXT, static_cast<WPARAM>(size),
                                         reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND hwnd) {
    if (lookup(hwnd) == nullptr) {
        return 0;
    }
    return static_cast<int>(SendMessageA(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (lookup(hwnd) == nullptr) {
        return FALSE;
    }
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* window = lookup(hwnd);
    // A null rectangle fails without setting the last error; only an unknown handle sets it.
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = vorn::user::screenRect(*window);
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    Window* window = lookup(hwnd);
    if (window == nullptr || rect == nullptr) {
        return FALSE;
    }
    *rect = vorn::user::clientRect(*window);
    return TRUE;
}

HWND WINAPI GetParent(HWND hwnd) {
    Window* window = lookup(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    // Null is also the proper answer for a window with no owner; only a bad handle sets the last
    // error.
    return window->isChild() ? window->parent : window->owner;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    Window* window = lookup(dialog);
    if (window == nullptr) {
        return nullptr;
    }
    for (HWND child : window->children) {
        Window* candidate = vorn::user::windows().find(child);
        // Direct children only, and the first match wins when ids repeat. The stored id is cut to
        // int, so one kept as 0xFFFFFFFF is found as -1.
        if (candidate != nullptr && static_cast<int>(candidate->id) == id) {
            return child;
        }
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hwnd) {
    Window* window = lookup(hwnd);
    // Only a child has a control id to give; other windows answer 0.
    return window != nullptr && window->isChild() ? static_cast<int>(window->id) : 0;
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName) {
    for (HWND hwnd : vorn::user::windows().topLevel()) {
        Window* window = vorn::user::windows().find(hwnd);
        bool classMatches =
            className == nullptr || vorn::user::equalsIgnoreCase(window->cls->name, className);
        // A null name matches any window. Otherwise the stored text must be equal, case included,
        // while the class name is compared without case.
        bool nameMatches = windowName == nullptr || window->text == windowName;
        if (classMatches && nameMatches) {
            return hwnd;
        }
    }
    // Another program's windows are known by class alone (SessionWindows.h).
    if (className != nullptr && windowName == nullptr &&
        reinterpret_cast<std::uintptr_t>(className) > 0xFFFF) {
        return vorn::user::findSessionWindow(className);
    }
    return nullptr;
}

BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    Window* window = lookup(hwnd);
    if (window == nullptr) {
        return FALSE;
    }
    BOOL wasDisabled = !window->enabled();
    // Both sides are equal exactly when there is something to change: enabling a disabled window,
    // or disabling an enabled one. Otherwise no WM_ENABLE is sent.
    if (static_cast<bool>(enable) == static_cast<bool>(wasDisabled)) {
        // Set before the message, so that a WM_ENABLE handler that asks already sees the new
        // state. The window is not touched afterwards, as the handler may destroy it.
        window->style = enable ? (window->style & ~WS_DISABLED) : (window->style | WS_DISABLED);
        SendMessageA(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    }
    return wasDisabled;
}

BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    Window* window = lookup(hwnd);
    // Looks at the window's own style only; a disabled parent does not make its children answer
    // FALSE.
    return window != nullptr && window->enabled();
}
