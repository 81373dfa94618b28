// Texts in the configuration text: in double quotes, the ANSI text (Windows-1252 or UTF-8, as
// the code page is) written as UTF-8 characters, and \" \\ \xHH for the quote, the backslash and
// any byte that is not a visible character (under UTF-8 also a byte of no well-formed character).
// "" is the empty text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::config {

// The quoted form of ANSI bytes, quotes included.
std::string QuoteText(std::string_view ansi);

// Reads the quoted text that starts at line[pos] (a '"') and moves pos past its closing quote.
// On failure error says what is wrong with it.
bool UnquoteText(std::string_view line, std::size_t& pos, std::string& ansi, std::string& error);

}  // namespace vorn::config
