// The clipboard's text as the program has it (CF_TEXT in the ANSI code page, CF_UNICODETEXT in
// UTF-16, lines ending in CR LF) and as the desktop has it (UTF-8, lines ending in LF).
#pragma once

#include <string>
#include <string_view>

namespace vorn::user::clipboard {

std::string desktopFromAnsi(std::string_view ansi);
std::string desktopFromWide(std::u16string_view wide);

// Ill-formed UTF-8 becomes U+FFFD; in ANSI, a character the code page has not got becomes '?'.
std::string ansiFromDesktop(std::string_view utf8);
std::u16string wideFromDesktop(std::string_view utf8);

}  // namespace vorn::user::clipboard
