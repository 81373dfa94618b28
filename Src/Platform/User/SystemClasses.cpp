// Registration of the system classes; BUTTON, STATIC, LISTBOX and EDIT have files of their own,
// the dialog class runs DefDlgProcA (Dialog.cpp), and the animation control is one of the
// common controls (Controls/AnimateControl.cpp).
#include "SystemClasses.h"

#include "../Api/CommCtrl.h"
#include "../Controls/AnimateControl.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

void addSystemClass(const char* name, WNDPROC proc, int windowExtra, HBRUSH background,
                    UINT style = 0) {
    WindowClass cls{.style = CS_GLOBALCLASS | style,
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
    addSystemClass("BUTTON", Button_Proc, kButtonExtraBytes, nullptr, CS_DBLCLKS);
    addSystemClass("LISTBOX", ListBox_Proc, kListBoxExtraBytes, nullptr, CS_DBLCLKS);
    addSystemClass("STATIC", Static_Proc, kStaticExtraBytes, nullptr);
    addSystemClass("EDIT", Edit_Proc, kEditExtraBytes, nullptr, CS_DBLCLKS);
    addSystemClass(kDialogClass, DefDlgProcA, DLGWINDOWEXTRA, colorBrush(COLOR_BTNFACE));
    addSystemClass(kDesktopClass, DefWindowProcA, 0, colorBrush(COLOR_DESKTOP));
    addSystemClass(ANIMATE_CLASSA, vorn::controls::Animate_Proc, 0, nullptr);
}

WindowClass* desktopClass() {
    registerSystemClasses();
    return classes().find(kDesktopClass, nullptr);
}

}  // namespace vorn::user
