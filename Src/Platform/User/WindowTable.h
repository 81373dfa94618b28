// The process's windows and classes, and the calls into window procedures.
#pragma once

#include <string_view>
#include <unordered_map>

#include "WindowTypes.h"

namespace vorn::user {

// Window classes, found by name (case-insensitive) or atom.
class ClassTable {
public:
    WindowClass* find(LPCSTR nameOrAtom, HINSTANCE instance) const;
    WindowClass* add(WindowClass cls);
    bool remove(WindowClass* cls);
    void clear();

private:
    std::vector<std::unique_ptr<WindowClass>> classes_;
    ATOM nextAtom_ = 0xC000;
};

class WindowTable {
public:
    Window* find(HWND hwnd) const;
    Window* create();  // allocates a handle
    void erase(HWND hwnd);
    void clear();

    // Top-level windows, back is topmost.
    std::vector<HWND>& topLevel() { return topLevel_; }
    std::vector<HWND> all() const;

private:
    std::unordered_map<std::uint32_t, std::unique_ptr<Window>> windows_;
    std::vector<HWND> topLevel_;
    std::uint32_t nextIndex_ = 1;
};

ClassTable& classes();
WindowTable& windows();

// Calls the window's procedure on the thread that owns it.
LRESULT callWindowProc(Window& window, UINT msg, WPARAM wParam, LPARAM lParam);

// Window rectangle in screen coordinates.
RECT screenRect(const Window& window);

// The handle's value and back.
inline std::uint32_t handleValue(HWND hwnd) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(hwnd));
}
inline HWND handleFromValue(std::uint32_t value) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
}

bool equalsIgnoreCase(std::string_view a, std::string_view b);

// A window's style bits (GWL_STYLE); 0 for a handle that names no window.
DWORD styleOf(HWND hwnd);

// Whether the window is of the class of that name, compared as class names are (ignoring case).
bool isOfClass(HWND hwnd, std::string_view className);

// Whether candidate is the window itself or one of its children, at any depth.
bool isSelfOrDescendant(HWND window, HWND candidate);

}  // namespace vorn::user
