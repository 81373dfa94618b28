// Conversions between the ANSI code page (Windows-1252), UTF-8 and UTF-16, for the layer's own
// use and behind MultiByteToWideChar and WideCharToMultiByte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Types.h"

namespace vorn::kernel {

// The conversion flags the two calls know. Api/Kernel.h does not declare them yet, so they live
// here under names of our own, with Windows' values.
inline constexpr DWORD kMbPrecomposed = 0x00000001;
inline constexpr DWORD kMbComposite = 0x00000002;
inline constexpr DWORD kMbUseGlyphChars = 0x00000004;
inline constexpr DWORD kMbErrInvalidChars = 0x00000008;
inline constexpr DWORD kWcErrInvalidChars = 0x00000080;
inline constexpr DWORD kWcCompositeCheck = 0x00000200;
inline constexpr DWORD kWcNoBestFitChars = 0x00000400;
inline constexpr DWORD kErrorNoUnicodeTranslation = 1113;

// The one table of the ANSI code page. Every byte has a character; the five holes of 0x80-0x9F
// stand for the C1 control of the same number.
char16_t ansiCharacter(unsigned char byte);
bool isAnsiHole(unsigned char byte);

// The byte of a character, or nothing when the code page has none.
std::optional<char> ansiByte(char32_t c);

// One character's UTF-8 bytes appended.
void appendUtf8(std::string& out, char32_t c);

std::string ansiToUtf8(std::string_view ansi);

// The ANSI code page: Windows-1252, or UTF-8 (65001) as Windows' UTF-8 active code page. The
// setting is the process's; everything below follows it.
inline constexpr UINT kCodePageUtf8 = 65001;
UINT activeCodePage();
void setActiveCodePage(UINT codePage);

// The bytes of one character in the code page, empty when it has none.
std::string ansiFromCharacter(char32_t c);

// One character of ANSI text: its code point and the bytes it takes. Text is walked only through
// these, so that a character of more than one byte is measured, drawn, cut and selected whole.
struct AnsiChar {
    char32_t code;
    std::size_t offset;
    std::size_t length;
};

// The characters of the text in order; a byte that starts no character is one of its own.
std::vector<AnsiChar> decodeAnsi(std::string_view text);

// The length in bytes of the character that starts at `at` (0 at the end of the text).
std::size_t ansiCharLength(std::string_view text, std::size_t at);

// The first byte of the character that holds byte `at`.
std::size_t ansiCharStart(std::string_view text, std::size_t at);

std::u16string ansiToWide(std::string_view ansi);

// A character without an ANSI byte becomes '?'; a surrogate pair is one character.
std::string wideToAnsi(std::u16string_view wide);

// As wideToAnsi with the replacement byte given; usedDefault tells whether it was needed.
std::string wideToAnsi(std::u16string_view wide, char defaultChar, bool& usedDefault);

// Ill-formed input becomes U+FFFD, one for each maximal ill-formed run, unless strict is set:
// then the result is empty.
std::optional<std::u16string> utf8ToWide(std::string_view utf8, bool strict);

// A lone surrogate becomes U+FFFD unless strict is set: then the result is empty.
std::optional<std::string> wideToUtf8(std::u16string_view wide, bool strict);

}  // namespace vorn::kernel
