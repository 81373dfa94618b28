// CreateWindowExA and DestroyWindow: the creation and destruction sequences of messages.
#include <algorithm>

#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "../Shell/AppBar.h"
#include "MessageQueue.h"
#include "SessionWindows.h"
#include "SystemClasses.h"
#include "Timers.h"
#include "WindowEvents.h"
#include "WindowState.h"
#include "WindowSurface.h"
#include "WindowTable.h"

using vorn::user::Window;
using vorn::user::WindowClass;

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 480;

// Resolves CW_USEDEFAULT for a top-level window.
RECT initialRect(int x, int y, int width, int height, bool child) {
    // A default x replaces y as well, whatever the caller gave for it; a default width does the
    // same to the height below.
    if (!child && x == CW_USEDEFAULT) {
        x = 32;
        y = 32;
    }
    if (!child && width == CW_USEDEFAULT) {
        width = kDefaultWidth;
        height = kDefaultHeight;
    }
    // What still holds CW_USEDEFAULT here is a child's value, or a y or height given so on its
    // own. It must become 0 before the sums below, as it is the lowest int.
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    if (width == CW_USEDEFAULT || width < 0) width = 0;
    if (height == CW_USEDEFAULT || height < 0) height = 0;
    return RECT{x, y, x + width, y + height};
}

// Fills a table entry and links it to its parent or the top-level list before any message goes
// out, so that a handler of WM_NCCREATE can already look the window up. A child's parent must
// exist; CreateWindowExA checks that first.
Window* newWindow(WindowClass* cls, DWORD exStyle, LPCSTR name, DWORD style, RECT rect,
                  HWND parentOrOwner, HMENU menu, HINSTANCE instance) {
    Window* window = vorn::user::windows().create();
    if (window == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    window->cls = cls;
    window->text = name ? name : "";
    // WS_VISIBLE is held back, so the window stays hidden during WM_NCCREATE and WM_CREATE and is
    // shown by ShowWindow at the end of CreateWindowExA.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->parent = child ? parentOrOwner : nullptr;
    window->owner = child ? nullptr : parentOrOwner;
    window->rect = rect;
    // For a child the menu argument carries its id, not a menu.
    window->id = child ? reinterpret_cast<UINT_PTR>(menu) : 0;
    window->instance = instance;
    window->proc = cls->proc;
    window->extra.assign(static_cast<size_t>(cls->windowExtra), 0);
    window->thread = std::this_thread::get_id();
    ++cls->windowCount;
    if (child) {
        // The end of the list is the top of the z-order, so a new child lies above its siblings.
        vorn::user::windows().find(parentOrOwner)->children.push_back(window->handle);
    } else {
        vorn::user::windows().topLevel().push_back(window->handle);
        vorn::user::publishTopLevelWindows();
    }
    return window;
}

}  // namespace

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    vorn::user::registerSystemClasses();
    WindowClass* cls = vorn::user::classes().find(className, instance);
    if (cls == nullptr) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    bool child = (style & WS_CHILD) != 0;
    if (child && parent == nullptr) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    if (parent != nullptr && vorn::user::windows().find(parent) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Window* window = newWindow(cls, exStyle, windowName, style,
                               initialRect(x, y, width, height, child), parent, menu, instance);
    if (window == nullptr) {
        return nullptr;
    }
    // The handle, not the pointer, is what counts from here on: a message handler may destroy the
    // window, and the entry goes with it.
    HWND hwnd = window->handle;
    CREATESTRUCTA create{
        param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
        windowName, className, exStyle};
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A zero answer here, or -1 to WM_CREATE below, refuses the window. It is linked in by now, so
    // it has to go through DestroyWindow to be taken out again.
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (SendMessageA(hwnd, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    // A handler may have destroyed the window and still answered with success, so it is looked up
    // anew before its fields are read.
    window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return nullptr;
    }
    vorn::user::recordWindow("create", *window);
    RECT r = window->rect;
    SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(r.right - r.left, r.bottom - r.top));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    // The caller's style is tested, as the window's own copy was stored without WS_VISIBLE.
    if ((style & WS_VISIBLE) != 0 && IsWindow(hwnd)) {
        ShowWindow(hwnd, SW_SHOW);
    }
    return IsWindow(hwnd) ? hwnd : nullptr;
}

namespace {

// First pass of the destruction: WM_DESTROY goes to the parent, then down to its children, while
// the entries of all of them are still in the table.
void sendDestroy(HWND hwnd) {
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return;
    }
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return;
    }
    // A copy is walked, since a handler may add or destroy children; those gone by their turn are
    // skipped by the lookup at the top.
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        sendDestroy(child);
    }
}

// Second pass, from the innermost children up: a window gets WM_NCDESTROY after its children are
// freed. Then whatever refers to its handle is dropped, and its entry is erased last.
void sendNcDestroyAndFree(HWND hwnd) {
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return;
    }
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        sendNcDestroyAndFree(child);
    }
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        return;
    }
    vorn::user::recordWindow("destroy", *window);
    // Closing contexts marks their area as drawn in the top-level window, which is found through
    // the parent links, so it must come before the entry is erased.
    vorn::user::closeAllWindowDcs(*window);
    vorn::user::forgetWindowState(hwnd);
    vorn::shell::forgetAppBar(hwnd);
    vorn::user::timers().killAllOf(hwnd);
    vorn::user::queue().discardFor(hwnd);
    if (Window* parent = vorn::user::windows().find(window->parent)) {
        std::erase(parent->children, hwnd);
    }
    --window->cls->windowCount;
    // Read now, as the erase below ends the life of the entry. The list is published after the
    // erase so that it no longer names this window.
    bool topLevel = !window->isChild();
    vorn::user::windows().erase(hwnd);
    if (topLevel) vorn::user::publishTopLevelWindows();
}

}  // namespace

BOOL WINAPI DestroyWindow(HWND hwnd) {
    Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // A handler that calls DestroyWindow again for the same window, say from WM_DESTROY, ends
    // here, so the sequence is not started twice.
    if (window->destroying) {
        return TRUE;
    }
    window->destroying = true;
    // Owned windows go first, as the system destroys them with their owner.
    for (HWND other : std::vector<HWND>(vorn::user::windows().topLevel())) {
        // The loop runs over a copy because each nested DestroyWindow takes entries out of the
        // real list. The lookup skips windows that went along with an earlier one.
        Window* candidate = vorn::user::windows().find(other);
        if (candidate != nullptr && candidate->owner == hwnd) {
            DestroyWindow(other);
        }
    }
    if (window->visible()) {
        ShowWindow(hwnd, SW_HIDE);
    }
    sendDestroy(hwnd);
    sendNcDestroyAndFree(hwnd);
    return TRUE;
}
