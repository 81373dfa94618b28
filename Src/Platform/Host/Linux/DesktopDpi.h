// The desktop's dots per inch as X clients agree on it: Xft.dpi of the resource database the
// desktop keeps on the root window (RESOURCE_MANAGER, as xrdb and the settings daemons write it),
// else the screen's physical size, else 96. Free of X headers, for tests.
#pragma once

#include <optional>
#include <string_view>

namespace vorn::host {

// Xft.dpi of a resource database's text ("Xft.dpi:\t192\n"), rounded to whole dots; nothing
// when there is none or it is no number from 24 to 480.
std::optional<int> xftDpi(std::string_view resources);

// The DPI of a screen so many pixels and millimetres wide, to the nearest step of 24 (a quarter
// of 96, the steps of Windows' scaling) and at least 96; nothing when the size is unknown or
// makes no sense.
std::optional<int> physicalDpi(int pixels, int millimetres);

}  // namespace vorn::host
