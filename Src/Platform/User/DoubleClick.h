// Double clicks: a second press of the same mouse button on the same window, within the
// double-click time and the double-click rectangle around the first press.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

// Whether a press of a button (its MK_ flag) on hwnd at a screen point and tick completes a
// double click. A press that does not is remembered as the first of the next one; one that
// does starts afresh, so that a third press is a single click again.
bool pressMakesDoubleClick(WPARAM button, HWND hwnd, POINT screen, DWORD tick);

}  // namespace vorn::user
