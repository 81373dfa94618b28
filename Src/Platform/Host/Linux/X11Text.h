// Between the program's ANSI text and what X speaks: UTF-8 (_NET_WM_NAME) and Latin-1 (WM_NAME's
// STRING) for window titles, Unicode code points for typed characters.
#pragma once

#include <string>
#include <string_view>

namespace vorn::host {

// Always well-formed: what the code page cannot read becomes U+FFFD.
std::string ansiToUtf8(std::string_view ansi);

// ISO 8859-1, as ICCCM's STRING is; a character beyond it becomes '?'.
std::string ansiToLatin1(std::string_view ansi);

}  // namespace vorn::host
