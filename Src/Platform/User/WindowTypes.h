// The window manager's records: classes and windows, as USER keeps them per process.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../Api/User.h"

namespace vorn::user {

struct WindowClass {
    ATOM atom = 0;
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::string menuName;
    bool system = false;  // registered by the layer (BUTTON, STATIC, the dialog class)
    int windowCount = 0;
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    std::string text;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // children only
    HWND owner = nullptr;   // top-level windows only
    RECT rect{};            // in the parent's client coordinates; screen for top-level windows
    UINT_PTR id = 0;
    HINSTANCE instance = nullptr;
    WNDPROC proc = nullptr;
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;
    std::vector<HWND> children;  // back is topmost
    bool destroying = false;
    std::thread::id thread;

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
};

}  // namespace vorn::user
