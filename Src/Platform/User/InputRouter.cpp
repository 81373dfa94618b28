#include "InputRouter.h"

#include <algorithm>

#include "Activation.h"
#include "DoubleClick.h"
#include "ExternalChannel.h"
#include "MessageQueue.h"
#include "NonClient.h"
#include "SystemKeys.h"
#include "WindowCapture.h"
#include "WindowGeometry.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

constexpr UINT kNcMouseOffset = WM_NCMOUSEMOVE - WM_MOUSEMOVE;  // and the buttons alike
// The layer draws every window into a 32-bit buffer, whatever the display's depth.
constexpr WPARAM kDisplayBitsPerPixel = 32;

HWND deepestChildAt(HWND parent, POINT screen) {
    Window* window = windows().find(parent);
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
        Window* child = windows().find(*it);
        if (child == nullptr || !child->visible()) continue;
        RECT area = screenRect(*child);
        if (PtInRect(&area, screen)) return deepestChildAt(*it, screen);
    }
    return parent;
}

LPARAM pointParam(LONG x, LONG y) {
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(x)),
                      static_cast<WORD>(static_cast<SHORT>(y)));
}

// A mouse button's client messages and its MK_ flag.
struct ButtonMessages {
    UINT down;
    UINT up;
    UINT doubleClick;
    WPARAM flag;
};

ButtonMessages messagesOf(vorn::host::MouseButton button) {
    switch (button) {
        case vorn::host::MouseButton::Left:
            return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
        case vorn::host::MouseButton::Right:
            return {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK, MK_RBUTTON};
        case vorn::host::MouseButton::Middle:
            return {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK, MK_MBUTTON};
    }
    return {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, MK_LBUTTON};
}

// The MK_ flag a key stands for in the mouse messages; 0 for the others.
WPARAM mouseKeyOf(UINT virtualKey) {
    if (virtualKey == VK_SHIFT) return MK_SHIFT;
    if (virtualKey == VK_CONTROL) return MK_CONTROL;
    return 0;
}

HWND findByControlId(HWND parent, int id) {
    Window* window = windows().find(parent);
    for (HWND child : window->children) {
        Window* candidate = windows().find(child);
        if (static_cast<int>(candidate->id) == id) {
            return child;
        }
        if (HWND deeper = findByControlId(child, id)) {
            return deeper;
        }
    }
    return nullptr;
}

// A click on an inactive window activates its top-level window, unless it answers otherwise;
// false when the click is to be eaten.
bool activateOnClick(HWND target, LRESULT hit, UINT msg) {
    Window* top = windows().find(target);
    while (top != nullptr && top->isChild()) top = windows().find(top->parent);
    if (top == nullptr || inputState().active == top->handle) return true;
    LRESULT answer = SendMessageA(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                  MAKELPARAM(static_cast<WORD>(hit), msg));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) {
        activate(top->handle, WA_CLICKACTIVE);
    }
    return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// Input reaches a window only when it and every window it lies in are enabled: a disabled
// window (the owner of a modal box) takes its children out of reach with it.
bool takesInput(HWND hwnd) {
    for (Window* window = windows().find(hwnd); window != nullptr;
         window = window->isChild() ? windows().find(window->parent) : nullptr) {
        if (!window->enabled()) return false;
    }
    return hwnd != nullptr;
}

// The window the keys go to: the focus, else the active window; null when it takes no input.
HWND keyTarget(const InputState& state) {
    HWND target = state.focus != nullptr ? state.focus : state.active;
    return takesInput(target) ? target : nullptr;
}

HWND findVisibleChildNamed(HWND parent, std::string_view name) {
    Window* window = windows().find(parent);
    if (window == nullptr || !window->visible()) return nullptr;
    for (HWND child : window->children) {
        Window* candidate = windows().find(child);
        if (candidate == nullptr || !candidate->visible()) continue;
        if (candidate->text == name) return child;
        if (HWND deeper = findVisibleChildNamed(child, name)) return deeper;
    }
    return nullptr;
}

}  // namespace

HWND windowFromPoint(POINT screen) {
    auto& topLevel = windows().topLevel();
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        Window* window = windows().find(*it);
        if (window != nullptr && window->visible() && PtInRect(&window->rect, screen)) {
            return deepestChildAt(*it, screen);
        }
    }
    return nullptr;
}

void InputRouter::mouse(vorn::host::MouseAction action, POINT screen,
                        vorn::host::MouseButton button) {
    cursor_ = screen;
    InputState& state = inputState();
    ButtonMessages messages = messagesOf(button);
    bool press = action == vorn::host::MouseAction::Press;
    UINT msg = WM_MOUSEMOVE;
    if (press) {
        state.heldKeys |= messages.flag;
        msg = messages.down;
    } else if (action == vorn::host::MouseAction::Release) {
        state.heldKeys &= ~messages.flag;
        msg = messages.up;
    }
    WPARAM keys = state.heldKeys;

    HWND target = state.capture != nullptr ? state.capture : windowFromPoint(screen);
    bool doubleClick = press && pressMakesDoubleClick(messages.flag, target, screen,
                                                      vorn::host::current().tickCount());
    Window* window = windows().find(target);
    if (window == nullptr) {
        // A press on the desktop or another program's window gives that program the foreground.
        if (press) deactivateToOutside();
        return;
    }
    if (!takesInput(target)) {
        return;
    }
    if (state.capture == nullptr) {
        LRESULT hit = SendMessageA(target, WM_NCHITTEST, 0, pointParam(screen.x, screen.y));
        if (hit == HTTRANSPARENT) {
            return;
        }
        if (action == vorn::host::MouseAction::Move) {
            SendMessageA(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                         MAKELPARAM(static_cast<WORD>(hit), msg));
        } else if (press && !activateOnClick(target, hit, msg)) {
            return;
        }
        if (hit != HTCLIENT) {
            queue().post(target, msg + kNcMouseOffset, static_cast<WPARAM>(hit),
                         pointParam(screen.x, screen.y));
            return;
        }
    }
    // Only a class that asks for double clicks gets them; others see two presses.
    if (doubleClick && (window->cls->style & CS_DBLCLKS) != 0) msg = messages.doubleClick;
    POINT client = screenOriginOfClient(*window);
    queue().post(target, msg, keys, pointParam(screen.x - client.x, screen.y - client.y));
}

// The wheel turns the focus window's view, wherever the pointer is; a window that does not
// scroll passes it on to its parent (DefWindowProcA).
void InputRouter::wheel(POINT screen, int delta) {
    cursor_ = screen;
    InputState& state = inputState();
    HWND target = keyTarget(state);
    if (target == nullptr) {
        return;
    }
    auto turn = static_cast<SHORT>(std::clamp(delta, -0x8000, 0x7FFF));
    queue().post(target, WM_MOUSEWHEEL,
                 MAKEWPARAM(static_cast<WORD>(state.heldKeys), static_cast<WORD>(turn)),
                 pointParam(screen.x, screen.y));
}

void InputRouter::key(UINT virtualKey, bool down, std::u32string_view typed) {
    InputState& state = inputState();
    WPARAM mouseKey = mouseKeyOf(virtualKey);
    state.heldKeys = down ? state.heldKeys | mouseKey : state.heldKeys & ~mouseKey;
    KeyMessage message = keyMessageFor(state, virtualKey, down);
    HWND target = keyTarget(state);
    if (target == nullptr) {
        return;
    }
    if (down && !typed.empty()) {
        queue().postKey(target, message.message, virtualKey, message.lParam, std::u32string(typed));
    } else {
        queue().post(target, message.message, virtualKey, message.lParam);
    }
}

void InputRouter::focus(HWND topLevel, bool gained) {
    Window* window = windows().find(topLevel);
    if (gained) {
        // A disabled window (the owner of a modal dialog) is not activated, as on Windows.
        if (window != nullptr && !window->isChild() && window->visible() && window->enabled()) {
            activate(topLevel, WA_ACTIVE);
        }
        return;
    }
    // The host tells only of focus leaving our windows for another program's, where the keys
    // held now will be let go.
    forgetSystemKeys(inputState());
    if (inputState().active != nullptr) deactivateToOutside();
}

bool InputRouter::postAsOutsider(std::string_view windowClass, UINT msg, WPARAM wParam,
                                 LPARAM lParam) {
    for (HWND hwnd : windows().topLevel()) {
        Window* window = windows().find(hwnd);
        if (window != nullptr && equalsIgnoreCase(window->cls->name, windowClass)) {
            if (!acceptsFromOutside(msg)) {
                vorn::host::current().record(
                    vorn::host::Event("refused")
                        .add("hwnd", handleValue(hwnd))
                        .add("msg", msg)
                        .add("reason", "message not accepted from outside"));
                return true;
            }
            queue().post(hwnd, msg, wParam, lParam);
            return true;
        }
    }
    return false;
}

std::optional<POINT> InputRouter::windowCentre(std::string_view windowName,
                                               std::optional<int> controlId) {
    // Top-level windows first, topmost first; then child windows, such as a box of buttons.
    HWND named = nullptr;
    auto& topLevel = windows().topLevel();
    for (auto it = topLevel.rbegin(); it != topLevel.rend() && named == nullptr; ++it) {
        Window* window = windows().find(*it);
        if (window != nullptr && window->visible() && window->text == windowName) named = *it;
    }
    for (auto it = topLevel.rbegin(); it != topLevel.rend() && named == nullptr; ++it) {
        named = findVisibleChildNamed(*it, windowName);
    }
    if (named == nullptr) {
        return std::nullopt;
    }
    Window* found = windows().find(controlId ? findByControlId(named, *controlId) : named);
    if (found == nullptr) {
        return std::nullopt;
    }
    RECT r = screenRect(*found);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::optional<POINT> InputRouter::closeBoxCentre(std::string_view windowName) {
    for (HWND handle : windows().topLevel()) {
        Window* window = windows().find(handle);
        if (window == nullptr || !window->visible() || window->text != windowName) continue;
        RECT box = closeBox(*window);
        if (IsRectEmpty(&box)) return std::nullopt;
        RECT r = screenRect(*window);
        return POINT{r.left + (box.left + box.right) / 2, r.top + (box.top + box.bottom) / 2};
    }
    return std::nullopt;
}

bool InputRouter::screenshot(const std::string& path) {
    return captureScreenPng(path);
}

void InputRouter::displayChanged(SIZE primary) {
    // Sent to a copy of the list: a window that hears of it may open or close others.
    std::vector<HWND> topLevel = windows().topLevel();
    for (HWND hwnd : topLevel) {
        if (windows().find(hwnd) != nullptr) {
            SendMessageA(hwnd, WM_DISPLAYCHANGE, kDisplayBitsPerPixel,
                         MAKELPARAM(primary.cx, primary.cy));
        }
    }
}

InputRouter& inputRouter() {
    static auto* router = new InputRouter();
    return *router;
}

}  // namespace vorn::user
