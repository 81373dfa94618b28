// The system's BUTTON and STATIC controls, as far as plain push buttons and text go, and the
// dialog class. The owner-drawn and radio styles of BUTTON build on this.
#include "SystemClasses.h"

#include "../Api/Kernel.h"
#include "WindowState.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

bool& buttonPressed(HWND hwnd) {
    static bool unused = false;
    Window* window = windows().find(hwnd);
    if (window == nullptr || window->extra.empty()) {
        return unused;
    }
    return reinterpret_cast<bool&>(window->extra[0]);
}

void notifyClicked(HWND hwnd) {
    Window* window = windows().find(hwnd);
    if (window != nullptr && window->parent != nullptr) {
        SendMessageA(window->parent, WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(window->id), BN_CLICKED),
                     reinterpret_cast<LPARAM>(hwnd));
    }
}

LRESULT CALLBACK Button_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_LBUTTONDOWN:
            buttonPressed(hwnd) = true;
            SetFocus(hwnd);
            inputState().capture = hwnd;
            return 0;
        case WM_LBUTTONUP: {
            if (!buttonPressed(hwnd)) {
                return 0;
            }
            buttonPressed(hwnd) = false;
            if (inputState().capture == hwnd) {
                inputState().capture = nullptr;
            }
            RECT client;
            GetClientRect(hwnd, &client);
            LONG x = static_cast<SHORT>(LOWORD(lParam));
            LONG y = static_cast<SHORT>(HIWORD(lParam));
            if (x >= 0 && y >= 0 && x < client.right && y < client.bottom) {
                notifyClicked(hwnd);
            }
            return 0;
        }
        case WM_KEYUP:
            if (wParam == VK_SPACE) {
                notifyClicked(hwnd);
            }
            return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT CALLBACK Static_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCHITTEST) {
        return -1;  // HTTRANSPARENT: clicks go to the window beneath
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK Dialog_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void addSystemClass(const char* name, WNDPROC proc, int windowExtra) {
    WindowClass cls{.style = CS_GLOBALCLASS, .proc = proc, .windowExtra = windowExtra};
    cls.name = name;
    cls.system = true;
    classes().add(std::move(cls));
}

}  // namespace

void registerSystemClasses() {
    if (classes().find("BUTTON", nullptr) != nullptr) {
        return;
    }
    addSystemClass("BUTTON", Button_Proc, static_cast<int>(sizeof(LONG_PTR)));
    addSystemClass("STATIC", Static_Proc, 0);
    addSystemClass(kDialogClass, Dialog_Proc, static_cast<int>(sizeof(LONG_PTR)));
}

}  // namespace vorn::user
