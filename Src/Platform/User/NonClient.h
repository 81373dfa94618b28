// The non-client area of a window: its frame and caption, from its styles.
#pragma once

#include "../Gdi/PixelBuffer.h"
#include "WindowTypes.h"

namespace vorn::user {

// How far the client area lies inside the window on each side.
RECT frameInsets(DWORD style, DWORD exStyle);

// The caption's close box in window coordinates; empty for a window without a system menu.
RECT closeBox(const Window& window);

// Asks the top-level window of hwnd to close as its close box would (WM_SYSCOMMAND SC_CLOSE,
// posted): Alt+F4 and the window manager's close. Nothing for a window without a close box or
// a disabled one.
void requestClose(HWND hwnd);

// The hit-test code of a screen point for a window's frame, caption and client area.
LRESULT nonClientHitTest(const Window& window, POINT screen);

// Draws the frame and the caption of a top-level window into its buffer.
void paintFrame(const Window& window, const std::shared_ptr<gdi::PixelBuffer>& surface);

}  // namespace vorn::user
