// The dialog manager's keyboard, shared by the modal loop and IsDialogMessageA: Tab and
// Shift+Tab through the tab stops, the arrows within a group, Enter for the default button and
// Escape for IDCANCEL, each key left to a control that asks for it through WM_GETDLGCODE.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

// Gives a control of a dialog the focus as the dialog manager does: a control that answers
// DLGC_HASSETSEL (an edit) gets all of its text selected first.
void focusDialogControl(HWND control);

}  // namespace vorn::user
