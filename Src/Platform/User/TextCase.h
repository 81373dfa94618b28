// Capitals and small letters of ANSI text in the active code page, as ES_UPPERCASE and
// ES_LOWERCASE type them and a sorted list box compares them: ASCII, Latin-1, Latin Extended-A,
// Greek and Cyrillic have their cases; other characters are as they are.
#pragma once

#include <string>
#include <string_view>

namespace vorn::user {

char32_t upperCase(char32_t c);
char32_t lowerCase(char32_t c);

// The text with every character in capitals or in small letters. A character whose other case
// the code page cannot write keeps its bytes.
std::string upperAnsi(std::string_view text);
std::string lowerAnsi(std::string_view text);

// The same for a character of one byte; a byte that is not one stays as it is.
char upperAnsi(char c);
char lowerAnsi(char c);

// Compares texts ignoring case, as a sorted list box orders them: by the small letters' bytes
// in Windows-1252, by their code points in UTF-8 (which is the bytes' order there too).
// Negative, zero or positive.
int compareIgnoringCase(std::string_view a, std::string_view b);

}  // namespace vorn::user
