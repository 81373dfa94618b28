// The EDIT control's line messages, answered for its one line: EM_GETLINE, EM_LINELENGTH,
// EM_LINEINDEX, EM_GETLINECOUNT, EM_LINEFROMCHAR, and EM_SCROLLCARET, which brings the caret
// into view.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

// True for the messages above.
bool Edit_IsLineMessage(UINT msg);

// The answer to one of them.
LRESULT Edit_LineMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vorn::user
