// The caret's blink time: the desktop's, read through the host, unless the program set one.
// Windows keeps it for the whole session; here it holds for the process.
#include "../Host/Host.h"
#include "WindowState.h"

UINT WINAPI GetCaretBlinkTime() {
    if (std::optional<UINT> set = vorn::user::inputState().caretBlinkTime) return *set;
    return vorn::host::current().caretBlinkTime();
}

BOOL WINAPI SetCaretBlinkTime(UINT milliseconds) {
    vorn::user::inputState().caretBlinkTime = milliseconds;
    return TRUE;
}
