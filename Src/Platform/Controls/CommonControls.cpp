// InitCommonControls: the common control classes join the system classes, once per process
// (again after a reset).
#include "../Api/CommCtrl.h"
#include "../Api/Gdi.h"
#include "../User/SystemClasses.h"
#include "../User/WindowTable.h"
#include "Trackbar.h"

void WINAPI InitCommonControls() {
    using namespace vorn;
    user::registerSystemClasses();
    if (user::classes().find(controls::kTrackbarClass, nullptr) != nullptr) return;
    user::WindowClass trackbar{.style = CS_GLOBALCLASS | CS_DBLCLKS,
                               .proc = controls::Trackbar_Proc,
                               .cursor = LoadCursorA(nullptr, IDC_ARROW)};
    trackbar.name = controls::kTrackbarClass;
    trackbar.system = true;
    user::classes().add(std::move(trackbar));
}
