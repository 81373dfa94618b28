// Asking a running launcher to reload its configuration: WM_USER+1 to its toolbar window, whose
// handle the launcher passes in decimal on the configuration program's command line, or which is
// found by its class.
#pragma once

#include <optional>
#include <string>

#include "Win32.h"

namespace vorn::config {

// The launcher writes the handle with "%i"; anything but a 32-bit decimal is not a handle.
std::optional<HWND> ParseWindowHandle(const std::string& text);

// The toolbar window of the launcher running in this desktop session, for a window that was
// started without its handle (from the menu).
std::optional<HWND> FindLauncher();

// Posts the reload; on failure error is the system's text for the reason.
bool PostReload(HWND toolbar, std::string& error);

}  // namespace vorn::config
