// Registration of the system classes; BUTTON and STATIC have files of their own.
#include "SystemClasses.h"

#include "WindowTable.h"

namespace vorn::user {

namespace {

LRESULT CALLBACK Dialog_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void addSystemClass(const char* name, WNDPROC proc, int windowExtra, HBRUSH background) {
    WindowClass cls{.style = CS_GLOBALCLASS,
                    .proc = proc,
                    .windowExtra = windowExtra,
                    .background = background};
    cls.name = name;
    cls.system = true;
    classes().add(std::move(cls));
}

HBRUSH colorBrush(int index) {
    return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1));
}

}  // namespace

void registerSystemClasses() {
    if (classes().find("BUTTON", nullptr) != nullptr) {
        return;
    }
    addSystemClass("BUTTON", Button_Proc, kButtonExtraBytes, nullptr);
    addSystemClass("STATIC", Static_Proc, kStaticExtraBytes, nullptr);
    addSystemClass(kDialogClass, Dialog_Proc, static_cast<int>(sizeof(LONG_PTR)),
                   colorBrush(COLOR_BTNFACE));
    addSystemClass(kDesktopClass, DefWindowProcA, 0, colorBrush(COLOR_DESKTOP));
}

WindowClass* desktopClass() {
    registerSystemClasses();
    return classes().find(kDesktopClass, nullptr);
}

}  // namespace vorn::user
