// The ANSI code page (Windows-1252, or UTF-8 as Windows' UTF-8 active code page) and the
// conversions between it, UTF-8 and UTF-16: for the layer's own use, at every boundary where the
// program's text meets the Linux world (which speaks UTF-8), and behind MultiByteToWideChar and
// WideCharToMultiByte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../Api/Types.h"

namespace vorn::kernel {

// The conversion flags the two calls know, under names of our own with Windows' values (Api
// declares those a module uses).
inline constexpr DWORD kMbPrecomposed = 0x00000001;
inline constexpr DWORD kMbComposite = 0x00000002;
inline constexpr DWORD kMbUseGlyphChars = 0x00000004;
inline constexpr DWORD kMbErrInvalidChars = 0x00000008;
inline constexpr DWORD kWcErrInvalidChars = 0x00000080;
inline constexpr DWORD kWcCompositeCheck = 0x00000200;
inline constexpr DWORD kWcNoBestFitChars = 0x00000400;
inline constexpr DWORD kErrorNoUnicodeTranslation = 1113;

// The one table of Windows-1252. Every byte has a character; the five holes of 0x80-0x9F stand
// for the C1 control of the same number.
char16_t ansiCharacter(unsigned char byte);
bool isAnsiHole(unsigned char byte);

// The Windows-1252 byte of a character, or nothing when that code page has none.
std::optional<char> ansiByte(char32_t c);

// One character's UTF-8 bytes appended.
void appendUtf8(std::string& out, char32_t c);

// Windows-1252 text in UTF-8, whatever the code page.
std::string windows1252ToUtf8(std::string_view text);

// The ANSI code page: Windows-1252, or UTF-8 (65001) as Windows' UTF-8 active code page. The
// setting is the process's; everything below follows it. A program takes it from the user's
// locale at its start (LocaleCodePage.h); until then, and after every process reset, it is 1252.
inline constexpr UINT kCodePageWindows1252 = 1252;
inline constexpr UINT kCodePageUtf8 = 65001;
UINT activeCodePage();
void setActiveCodePage(UINT codePage);
bool ansiIsUtf8();

// The one pair of conversions at the boundaries (file names, argv, desktop entries, X11
// properties, the transcript): ANSI text in UTF-8 and back. Under UTF-8 both pass the bytes as
// they are, so that any name the file system holds goes through unchanged; under Windows-1252 a
// character without a byte, or ill-formed UTF-8, becomes '?', as Windows' own conversion does.
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);

// Whether utf8ToAnsi gives every character back: always under UTF-8.
bool utf8FitsAnsi(std::string_view utf8);

// Whether the bytes are well-formed UTF-8.
bool isWellFormedUtf8(std::string_view text);

// Text read from a file that an older program may have written in Windows-1252: under UTF-8, a
// text that is not well-formed UTF-8 is taken as Windows-1252 and given in UTF-8; otherwise the
// bytes as they are.
std::string ansiFromStoredText(std::string_view stored);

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

// The most bytes of the text's start, at most `room`, that end between two characters.
std::size_t ansiPrefixLength(std::string_view text, std::size_t room);

// How many bytes a character takes that starts with this byte; 1 for a byte that starts none.
std::size_t ansiSequenceLength(unsigned char lead);

// Between the code page and UTF-16. Under UTF-8 ill-formed input becomes U+FFFD and a lone
// surrogate U+FFFD; under Windows-1252 a character without a byte becomes '?' (a surrogate pair
// is one character).
std::u16string ansiToWide(std::string_view ansi);
std::string wideToAnsi(std::u16string_view wide);

// As wideToAnsi with the replacement byte given; usedDefault tells whether it was needed.
std::string wideToAnsi(std::u16string_view wide, char defaultChar, bool& usedDefault);

// The same for Windows-1252 whatever the code page, as MultiByteToWideChar with 1252 asks.
std::u16string windows1252ToWide(std::string_view text);
std::string wideToWindows1252(std::u16string_view wide, char defaultChar, bool& usedDefault);

// Ill-formed input becomes U+FFFD, one for each maximal ill-formed run, unless strict is set:
// then the result is empty.
std::optional<std::u16string> utf8ToWide(std::string_view utf8, bool strict);

// A lone surrogate becomes U+FFFD unless strict is set: then the result is empty.
std::optional<std::string> wideToUtf8(std::u16string_view wide, bool strict);

}  // namespace vorn::kernel
