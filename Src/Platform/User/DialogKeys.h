// The dialog manager's keyboard, shared by the modal loop and IsDialogMessageA: Tab and
// Shift+Tab through the tab stops, the arrows within a group, Enter for the default button and
// Escape for IDCANCEL, each key left to a control that asks for it through WM_GETDLGCODE, and
// the & mnemonics of the controls' texts.
#pragma once

#include <vector>

#include "../Api/User.h"

namespace vorn::user {

// The dialog's controls in tab order, those of a visible, enabled WS_EX_CONTROLPARENT child in
// its place.
std::vector<HWND> dialogControls(HWND dialog);

// Gives a control the focus as Tab does: a group of radio buttons at its checked one, an edit
// with all of its text selected.
void focusAsTab(HWND dialog, HWND control);

// Selects the control whose & mnemonic is the character of a WM_CHAR or WM_SYSCHAR message, as
// Alt with the letter does: the search starts after the control with the focus and comes round
// to it. A button is clicked (only focused when others share the letter), a label gives the
// focus to the next tab stop after it. False when no visible, enabled control has the mnemonic.
bool selectByMnemonic(HWND dialog, const MSG& msg);

// Gives a control of a dialog the focus as the dialog manager does: a control that answers
// DLGC_HASSETSEL (an edit) gets all of its text selected first.
void focusDialogControl(HWND control);

}  // namespace vorn::user
