/*
 * Keeps one shared record of the active window and the foreground, and answers the window calls
 * that read or change it. Requests to activate are first raised to the top-level window, then pass
 * through a single routine that updates the record and sends WM_ACTIVATE to both sides. With no
 * active window of ours, the foreground is the foreign window's handle.
 */
#include "Activation.h"

#include <algorithm>

#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// Climbs the parent links until a window that is no child. An unknown handle or a broken chain
// gives nullptr, which activate then treats as a move to the outside.
HWND topLevelHandle(HWND hwnd) {
    Window* window = windows().find(hwnd);
    while (window != nullptr && window->isChild()) window = windows().find(window->parent);
    return window != nullptr ? window->handle : nullptr;
}

void changeActive(HWND next, WORD state) {
    InputState& input = inputState();
    HWND previous = input.active;
    // No change of active window means no messages, but the foreground is still brought back in
    // line.
    if (previous == next) {
        input.foreground = next != nullptr ? next : foreignWindow();
        return;
    }
    // The record changes before any message goes out, so a handler that asks for the active window
    // already sees the new one.
    input.active = next;
    input.foreground = next != nullptr ? next : foreignWindow();
    if (previous != nullptr && IsWindow(previous)) {
        SendMessageA(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0),
                     reinterpret_cast<LPARAM>(next));
    }
    // Checked only now, as the handler of the first message may have destroyed this window.
    if (next != nullptr && IsWindow(next)) {
        SendMessageA(next, WM_ACTIVATE, MAKEWPARAM(state, 0), reinterpret_cast<LPARAM>(previous));
    }
}

}  // namespace

void activate(HWND hwnd, WORD state) {
    changeActive(topLevelHandle(hwnd), state);
}

void deactivateToOutside() {
    // The state goes unused here: with no next window, only the losing side gets a message.
    changeActive(nullptr, WA_INACTIVE);
}

void activationAfterShow(HWND hwnd, int command) {
    if (command == SW_HIDE) {
        if (inputState().active != hwnd) return;
        Window* window = windows().find(hwnd);
        HWND owner = window != nullptr ? window->owner : nullptr;
        // A hidden owner is passed over, so activation never lands on a window the user can't see
        // by this path.
        if (owner != nullptr && IsWindowVisible(owner)) {
            activate(owner, WA_ACTIVE);
        } else {
            deactivateToOutside();
        }
        return;
    }
    bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                     command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    if (activates) activate(hwnd, WA_ACTIVE);
}

}  // namespace vorn::user

using vorn::user::inputState;
using vorn::user::Window;
using vorn::user::windows;

HWND WINAPI GetForegroundWindow() {
    HWND foreground = inputState().foreground;
    return foreground != nullptr ? foreground : vorn::user::foreignWindow();
}

BOOL WINAPI SetForegroundWindow(HWND hwnd) {
    if (windows().find(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    vorn::user::activate(hwnd, WA_ACTIVE);
    return TRUE;
}

HWND WINAPI SetActiveWindow(HWND hwnd) {
    // Read before the change, since activation overwrites it.
    HWND previous = inputState().active;
    if (hwnd != nullptr && windows().find(hwnd) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (hwnd == nullptr) {
        vorn::user::deactivateToOutside();
    } else {
        vorn::user::activate(hwnd, WA_ACTIVE);
    }
    return previous;
}

HWND WINAPI GetWindow(HWND hwnd, UINT command) {
    Window* window = windows().find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (command == GW_OWNER) return window->isChild() ? nullptr : window->owner;
    // The last child in the list is the topmost one, which matches the reversed sibling order
    // below.
    if (command == GW_CHILD) return window->children.empty() ? nullptr : window->children.back();
    // Siblings, topmost first as Windows lists them.
    std::vector<HWND> siblings;
    if (Window* parent = windows().find(window->parent)) {
        // Children stored as A, B, C are listed C, B, A, so the next window after B is A and the
        // previous one is C.
        siblings.assign(parent->children.rbegin(), parent->children.rend());
    } else {
        auto& order = windows().topLevel();
        siblings.assign(order.rbegin(), order.rend());
    }
    auto at = std::find(siblings.begin(), siblings.end(), hwnd);
    switch (command) {
        case GW_HWNDFIRST: return siblings.empty() ? nullptr : siblings.front();
        case GW_HWNDLAST: return siblings.empty() ? nullptr : siblings.back();
        case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : nullptr;
        case GW_HWNDPREV:
            return at != siblings.begin() && at != siblings.end() ? *(at - 1) : nullptr;
        default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}
