// RegisterClassA, RegisterClassExA, UnregisterClassA, GetClassInfoA, GetClassNameA.
#include <cstring>

#include "../Api/Kernel.h"
#include "SystemClasses.h"
#include "WindowTable.h"

using vorn::user::WindowClass;

namespace {

// Both register calls end here. The system classes go in first, so the lookup below can meet them
// whatever the program calls first.
ATOM registerClass(WindowClass cls, LPCSTR className) {
    vorn::user::registerSystemClasses();
    // A value below 0x10000 is an atom, not a pointer, so it is refused before *className reads
    // through it; the order of these tests matters.
    if (className == nullptr || reinterpret_cast<std::uintptr_t>(className) < 0x10000 ||
        *className == '\0' || cls.proc == nullptr || cls.classExtra < 0 || cls.windowExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    WindowClass* existing = vorn::user::classes().find(className, cls.instance);
    // Only a class the program registered itself counts as a duplicate; a system class found under
    // the same name does not stop the program from adding its own.
    if (existing != nullptr && !existing->system) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    cls.name = className;
    return vorn::user::classes().add(std::move(cls))->atom;
}

}  // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc) {
    if (wc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The older record is the newer one without its size and small icon.
    WNDCLASSEXA ex{sizeof(WNDCLASSEXA), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,      wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground,   wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* wc) {
    // The size must match exactly; RegisterClassA fills it in itself, so its records pass.
    if (wc == nullptr || wc->cbSize != sizeof(WNDCLASSEXA)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A menu name below 0x10000 is a resource number, and reading it as a string would follow a
    // bad pointer; such a menu is kept as an empty name.
    bool namedMenu = wc->lpszMenuName != nullptr &&
                     reinterpret_cast<std::uintptr_t>(wc->lpszMenuName) >= 0x10000;
    WindowClass cls{.style = wc->style,
                    .proc = wc->lpfnWndProc,
                    .classExtra = wc->cbClsExtra,
                    .windowExtra = wc->cbWndExtra,
                    .instance = wc->hInstance,
                    .icon = wc->hIcon,
                    .smallIcon = wc->hIconSm,
                    .cursor = wc->hCursor,
                    .background = wc->hbrBackground,
                    .menuName = namedMenu ? wc->lpszMenuName : ""};
    return registerClass(std::move(cls), wc->lpszClassName);
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    WindowClass* cls = vorn::user::classes().find(className, instance);
    if (cls == nullptr || cls->system) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Windows reach their class through window->cls, as GetClassNameA does, so a class stays
    // registered until its window count is back to zero.
    if (cls->windowCount > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    vorn::user::classes().remove(cls);
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE instance, LPCSTR className, LPWNDCLASSA out) {
    // A program may ask about a system class before it registers or creates anything; dialog
    // creation asks this way whether EDIT and LISTBOX exist.
    vorn::user::registerSystemClasses();
    WindowClass* cls = vorn::user::classes().find(className, instance);
    if (cls == nullptr || out == nullptr) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *out = WNDCLASSA{cls->style, cls->proc,   cls->classExtra, cls->windowExtra, cls->instance,
                     cls->icon,  cls->cursor, cls->background, nullptr,          className};
    // The atom serves as the TRUE value.
    return cls->atom;
}

int WINAPI GetClassNameA(HWND hwnd, LPSTR buffer, int size) {
    vorn::user::Window* window = vorn::user::windows().find(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // This also keeps size - 1 below from going negative and turning into a huge size_t.
    if (buffer == nullptr || size <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A long name is cut to leave room for the NUL: "BUTTON" with size 4 gives "BUT" and returns
    // 3.
    size_t count = std::min(window->cls->name.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, window->cls->name.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}
