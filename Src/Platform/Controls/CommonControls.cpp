// InitCommonControls: the common control classes join the system classes as they are built.
#include "../Api/CommCtrl.h"
#include "../User/SystemClasses.h"

void WINAPI InitCommonControls() {
    vorn::user::registerSystemClasses();
}
