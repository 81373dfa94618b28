// Pictures of windows: one window's pixels, or the screen with every visible top-level window
// in z-order on the desktop colour, as PNG files.
#pragma once

#include <string>

#include "../Api/Types.h"
#include "../Gdi/PixelBuffer.h"

namespace vorn::user {

gdi::PixelBuffer composeScreen();

// False when the window has no pixels yet or the file cannot be written.
bool captureWindowPng(HWND hwnd, const std::string& path);
bool captureScreenPng(const std::string& path);

}  // namespace vorn::user
