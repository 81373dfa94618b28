// The window manager's records: classes and windows, as USER keeps them per process.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "../Api/User.h"
#include "../Gdi/PixelBuffer.h"
#include "../Gdi/Region.h"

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

// What painting needs of a window: the part of its client area owed a WM_PAINT, and the device
// contexts it has handed out.
struct PaintState {
    gdi::Region update;     // client coordinates
    bool erase = false;     // WM_ERASEBKGND owed before the next paint
    HDC paintDc = nullptr;  // between BeginPaint and EndPaint
    std::vector<HDC> dcs;   // every open DC of the window, paintDc included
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
    PaintState paint;
    // Top-level windows: the pixels of the whole window and its children, and the part drawn
    // since the host last presented them.
    std::shared_ptr<gdi::PixelBuffer> surface;
    RECT unpresented{};

    bool isChild() const { return (style & WS_CHILD) != 0; }
    bool visible() const { return (style & WS_VISIBLE) != 0; }
    bool enabled() const { return (style & WS_DISABLED) == 0; }
};

}  // namespace vorn::user
