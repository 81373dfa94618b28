// The frame of a child window: the ring between its window and client rectangles that WS_BORDER
// (a line in COLOR_WINDOWFRAME) and WS_EX_CLIENTEDGE (a sunken edge inside it) make.
#pragma once

#include "../Api/User.h"

namespace vorn::user {

// Draws the frame of a visible child window over what its parent painted there, through
// GetWindowDC.
// FIXME: the controls draw it from their WM_PAINT until the layer sends child windows
// WM_NCPAINT.
void paintChildFrame(HWND hwnd);

}  // namespace vorn::user
