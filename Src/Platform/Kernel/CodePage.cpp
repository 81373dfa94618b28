/*
 * Converts text between the ANSI code page, UTF-8 and UTF-16, and serves the Win32 conversion
 * calls from the same routines. One process-wide setting selects Windows-1252 or UTF-8, and the
 * functions named for ANSI text consult it on each call, so text decoded before a change of
 * setting may read differently after it. UTF-8 is read through utf8CharAt, which both decoding and
 * character stepping rely on, so they agree on where a character ends. The Win32 entry points
 * check arguments and flags first, convert the whole input into a string, and let deliver measure
 * or copy the result.
 */
#include "CodePage.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "../Api/Kernel.h"

namespace vorn::kernel {

namespace {

constexpr UINT kWindows1252 = 1252;
constexpr char16_t kReplacement = 0xFFFD;

// 0x80-0x9F of Windows-1252; Windows maps the unassigned bytes to the C1 controls of the same
// value, so every byte survives a round trip.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

bool isLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

// Code points from 0x10000 up become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// ten bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
void appendCodePoint(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
}

// A lead byte's sequence length and the range its second byte must fall in; the narrowed
// ranges shut out overlong forms, surrogates and code points past U+10FFFF.
struct Utf8Lead {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

std::optional<Utf8Lead> utf8Lead(unsigned char b) {
    if (b >= 0xC2 && b <= 0xDF) return Utf8Lead{2, 0x80, 0xBF};
    if (b == 0xE0) return Utf8Lead{3, 0xA0, 0xBF};
    if (b == 0xED) return Utf8Lead{3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return Utf8Lead{3, 0x80, 0xBF};
    if (b == 0xF0) return Utf8Lead{4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return Utf8Lead{4, 0x80, 0xBF};
    if (b == 0xF4) return Utf8Lead{4, 0x80, 0x8F};
    return std::nullopt;
}

// The character that starts at byte i; an ill-formed sequence is cut at its first bad byte and
// stands for one U+FFFD.
struct Utf8Char {
    char32_t code;
    std::size_t length;
    bool wellFormed;
};

// Requires i < utf8.size(). The length returned is at least 1 even for a bad byte, which is what
// lets the loops that step by it come to an end.
Utf8Char utf8CharAt(std::string_view utf8, std::size_t i) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::optional<Utf8Lead> form = utf8Lead(lead);
    if (!form) {
        return {kReplacement, 1, false};
    }
    // The shift leaves just the payload bits of the lead: 0x1F, 0x0F or 0x07 for lengths 2, 3 and
    // 4. For E2 82 AC the lead gives 0x2, the next byte 0x82 and the last 0x20AC, the euro sign.
    char32_t c = lead & (0x7F >> form->length);
    std::size_t taken = 1;
    unsigned char low = form->low;
    unsigned char high = form->high;
    while (taken < form->length && i + taken < utf8.size()) {
        auto next = static_cast<unsigned char>(utf8[i + taken]);
        if (next < low || next > high) {
            break;
        }
        c = (c << 6) | (next & 0x3F);
        ++taken;
        // Only the second byte has a narrowed range; later ones may be any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    if (taken < form->length) {
        // Covers both a bad byte and the end of the text. In E2 82 41 the first two bytes make one
        // replacement of length 2, and 41 is left to be read as a character of its own.
        return {kReplacement, taken, false};
    }
    return {c, taken, true};
}

// A static inside the function is initialised on first use, so the setting already reads 1252 when
// another file's static initialiser asks for it.
UINT& codePageSetting() {
    static UINT codePage = kWindows1252;
    return codePage;
}

}  // namespace

char16_t ansiCharacter(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte};
}

// A hole is an entry that maps to its own byte value: 0x81 does, while 0x80 maps to 0x20AC and is
// none.
bool isAnsiHole(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] == byte;
}

// Outside 0x80-0x9F the byte equals the code point. The rest is searched in the table: U+2122 sits
// at index 25 and gives 0x99, U+0081 is found in its hole, and U+0080 has no byte because that
// place belongs to the euro sign.
std::optional<char> ansiByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < std::size(kHighControls); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// The value is encoded without a check, so callers must keep surrogates and values above 0x10FFFF
// out, as ansiFromCharacter and wideToUtf8 do.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

UINT activeCodePage() {
    return codePageSetting();
}

void setActiveCodePage(UINT codePage) {
    // Any value other than UTF-8 selects 1252, so the rest of the code has just two cases to tell
    // apart.
    codePageSetting() = codePage == kCodePageUtf8 ? kCodePageUtf8 : kWindows1252;
}

bool ansiIsUtf8() {
    return activeCodePage() == kCodePageUtf8;
}

// Offsets and lengths cover the text without gaps, ill-formed bytes included, so each entry's
// offset plus length is the next one's offset.
std::vector<AnsiChar> decodeAnsi(std::string_view text) {
    std::vector<AnsiChar> chars;
    chars.reserve(text.size());
    bool utf8 = ansiIsUtf8();
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = ansiCharLength(text, i);
        char32_t code =
            utf8 ? utf8CharAt(text, i).code : ansiCharacter(static_cast<unsigned char>(text[i]));
        chars.push_back({code, i, length});
        i += length;
    }
    return chars;
}

std::size_t ansiCharLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    return ansiIsUtf8() ? utf8CharAt(text, at).length : 1;
}

// With E2 82 AC and at = 2, the walk goes back to 0, whose character of length 3 reaches past 2,
// so the answer is 0. With 41 80 and at = 1 it also reaches 0, but that character ends at 1, so
// the stray byte at 1 is its own start.
std::size_t ansiCharStart(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    if (!ansiIsUtf8() || at == text.size()) {
        return at;
    }
    // A character is at most four bytes: step back over continuation bytes and keep the start
    // whose character reaches past `at`.
    std::size_t from = at;
    while (from > 0 && at - from < 3 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80) {
        --from;
    }
    return from + utf8CharAt(text, from).length > at ? from : at;
}

std::size_t ansiPrefixLength(std::string_view text, std::size_t room) {
    if (room >= text.size()) {
        return text.size();
    }
    // The start of the character holding byte `room` is the last boundary that fits: for 61 E2 82
    // AC and room 2 the result is 1, so the euro sign is dropped whole.
    return ansiCharStart(text, room);
}

std::size_t ansiSequenceLength(unsigned char lead) {
    if (!ansiIsUtf8()) {
        return 1;
    }
    // Judges by the lead byte alone, so it gives the length the sequence should have;
    // ansiCharLength gives what the text really holds, which is less for a cut sequence.
    std::optional<Utf8Lead> form = utf8Lead(lead);
    return form ? form->length : 1;
}

std::string ansiFromCharacter(char32_t c) {
    std::string bytes;
    if (ansiIsUtf8()) {
        // Surrogates and values past U+10FFFF have no UTF-8 form, so the result stays empty.
        if (c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF)) appendUtf8(bytes, c);
    } else if (std::optional<char> byte = ansiByte(c)) {
        bytes += *byte;
    }
    return bytes;
}

std::string windows1252ToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    for (char c : text) {
        appendUtf8(utf8, ansiCharacter(static_cast<unsigned char>(c)));
    }
    return utf8;
}

std::string ansiToUtf8(std::string_view ansi) {
    return ansiIsUtf8() ? std::string(ansi) : windows1252ToUtf8(ansi);
}

std::string utf8ToAnsi(std::string_view utf8) {
    if (ansiIsUtf8()) {
        return std::string(utf8);
    }
    bool usedDefault = false;
    return wideToWindows1252(utf8ToWide(utf8, false).value_or(u""), '?', usedDefault);
}

bool utf8FitsAnsi(std::string_view utf8) {
    if (ansiIsUtf8()) {
        return true;
    }
    // Strict decoding makes ill-formed input count as not fitting, instead of passing on a U+FFFD.
    // The flag is then used rather than a search for '?', since the text may hold a real question
    // mark.
    std::optional<std::u16string> wide = utf8ToWide(utf8, true);
    if (!wide) {
        return false;
    }
    bool usedDefault = false;
    wideToWindows1252(*wide, '?', usedDefault);
    return !usedDefault;
}

bool isWellFormedUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        Utf8Char c = utf8CharAt(text, i);
        if (!c.wellFormed) {
            return false;
        }
        i += c.length;
    }
    return true;
}

std::string ansiFromStoredText(std::string_view stored) {
    // The decision is for the text as a whole: one ill-formed sequence makes every byte be read as
    // 1252, including parts that would pass as UTF-8.
    if (ansiIsUtf8() && !isWellFormedUtf8(stored)) {
        return windows1252ToUtf8(stored);
    }
    return std::string(stored);
}

std::u16string windows1252ToWide(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    for (char c : text) {
        wide += ansiCharacter(static_cast<unsigned char>(c));
    }
    return wide;
}

std::string wideToWindows1252(std::u16string_view wide, char defaultChar, bool& usedDefault) {
    usedDefault = false;
    std::string ansi;
    ansi.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // ansiByte has no byte for a surrogate, so both halves of a pair reach the replacement
        // branch below.
        std::optional<char> byte = ansiByte(wide[i]);
        if (byte) {
            ansi += *byte;
            continue;
        }
        if (isHighSurrogate(wide[i]) && i + 1 < wide.size() && isLowSurrogate(wide[i + 1])) {
            ++i;  // the pair is one character, so it takes one replacement
        }
        ansi += defaultChar;
        usedDefault = true;
    }
    return ansi;
}

std::u16string ansiToWide(std::string_view ansi) {
    if (ansiIsUtf8()) {
        return utf8ToWide(ansi, false).value_or(u"");
    }
    return windows1252ToWide(ansi);
}

std::string wideToAnsi(std::u16string_view wide, char defaultChar, bool& usedDefault) {
    if (ansiIsUtf8()) {
        // Nothing is replaced by defaultChar here, so the flag stays false even when a lone
        // surrogate turned into U+FFFD.
        usedDefault = false;
        return wideToUtf8(wide, false).value_or("");
    }
    return wideToWindows1252(wide, defaultChar, usedDefault);
}

std::string wideToAnsi(std::u16string_view wide) {
    bool usedDefault = false;
    return wideToAnsi(wide, '?', usedDefault);
}

std::optional<std::u16string> utf8ToWide(std::string_view utf8, bool strict) {
    std::u16string wide;
    wide.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        Utf8Char c = utf8CharAt(utf8, i);
        if (!c.wellFormed) {
            if (strict) {
                return std::nullopt;
            }
            wide += kReplacement;
        } else {
            appendCodePoint(wide, c.code);
        }
        i += c.length;
    }
    return wide;
}

std::optional<std::string> wideToUtf8(std::u16string_view wide, bool strict) {
    std::string utf8;
    utf8.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char16_t unit = wide[i];
        if (isHighSurrogate(unit) && i + 1 < wide.size() && isLowSurrogate(wide[i + 1])) {
            // The reverse of appendCodePoint: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            char32_t c = 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            appendUtf8(utf8, c);
            ++i;
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            if (strict) {
                return std::nullopt;
            }
            appendUtf8(utf8, kReplacement);
        } else {
            appendUtf8(utf8, unit);
        }
    }
    return utf8;
}

}  // namespace vorn::kernel

namespace {

using namespace vorn::kernel;

// CP_ACP is the active code page; under UTF-8 it takes the ANSI flags all the same, so that a
// program written for a one-byte code page keeps working.
bool takesAnsiFlags(UINT codePage) {
    return codePage == CP_ACP || codePage == kWindows1252;
}

bool convertsAsUtf8(UINT codePage) {
    return codePage == CP_UTF8 || (codePage == CP_ACP && ansiIsUtf8());
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Hands a finished conversion to the caller: its size when asked for it, else the text itself,
// as much as fits when the buffer is too small (Windows leaves that much written too).
template <typename Char>
int deliver(const std::basic_string<Char>& result, Char* out, int outCount) {
    if (result.size() > static_cast<std::size_t>(INT_MAX)) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    if (outCount == 0) {
        return static_cast<int>(result.size());
    }
    auto room = static_cast<std::size_t>(outCount);
    std::copy_n(result.begin(), std::min(room, result.size()), out);
    if (result.size() > room) {
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    return static_cast<int>(result.size());
}

}  // namespace

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                               LPWSTR wide, int wideCount) {
    if (multiByte == nullptr || multiByteCount == 0 || multiByteCount < -1 || wideCount < 0 ||
        (wide == nullptr && wideCount > 0) ||
        static_cast<const void*>(wide) == static_cast<const void*>(multiByte)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    // -1: the text ends at its NUL, which is converted and counted too.
    std::size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1
                                              : static_cast<std::size_t>(multiByteCount);
    std::string_view input(multiByte, length);

    std::u16string result;
    // CP_ACP is held to these flags even when it converts as UTF-8, whereas an explicit CP_UTF8
    // accepts only the invalid-characters flag.
    if (takesAnsiFlags(codePage) &&
        (flags & ~(kMbPrecomposed | kMbUseGlyphChars | kMbErrInvalidChars)) != 0) {
        return fail(ERROR_INVALID_FLAGS);
    }
    if (codePage == CP_UTF8 && (flags & ~kMbErrInvalidChars) != 0) {
        return fail(ERROR_INVALID_FLAGS);
    }
    if (convertsAsUtf8(codePage)) {
        std::optional<std::u16string> decoded =
            utf8ToWide(input, (flags & kMbErrInvalidChars) != 0);
        if (!decoded) {
            return fail(kErrorNoUnicodeTranslation);
        }
        result = std::move(*decoded);
    } else if (takesAnsiFlags(codePage)) {
        // Composition is not done here; every byte of 1252 is valid, so the rest change nothing.
        result = windows1252ToWide(input);
    } else {
        return fail(ERROR_INVALID_PARAMETER);
    }
    return deliver(result, wide, wideCount);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int wideCount,
                               LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                               LPBOOL usedDefaultChar) {
    if (wide == nullptr || wideCount == 0 || wideCount < -1 || multiByteCount < 0 ||
        (multiByte == nullptr && multiByteCount > 0) ||
        static_cast<const void*>(wide) == static_cast<const void*>(multiByte)) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    std::size_t length = wideCount == -1 ? std::char_traits<char16_t>::length(wide) + 1
                                         : static_cast<std::size_t>(wideCount);
    std::u16string_view input(wide, length);

    std::string result;
    // CP_ACP takes this branch under UTF-8 too, so a default character and a used flag are
    // accepted there, though an explicit CP_UTF8 refuses both.
    if (takesAnsiFlags(codePage)) {
        // No best-fit table: a character without its own byte always takes the default.
        if ((flags & ~kWcNoBestFitChars) != 0) {
            return fail(ERROR_INVALID_FLAGS);
        }
        bool used = false;
        result = codePage == CP_ACP
                     ? wideToAnsi(input, defaultChar != nullptr ? *defaultChar : '?', used)
                     : wideToWindows1252(input, defaultChar != nullptr ? *defaultChar : '?', used);
        if (usedDefaultChar != nullptr) {
            *usedDefaultChar = used ? TRUE : FALSE;
        }
    } else if (codePage == CP_UTF8) {
        if (defaultChar != nullptr || usedDefaultChar != nullptr) {
            return fail(ERROR_INVALID_PARAMETER);
        }
        if ((flags & ~kWcErrInvalidChars) != 0) {
            return fail(ERROR_INVALID_FLAGS);
        }
        std::optional<std::string> encoded = wideToUtf8(input, (flags & kWcErrInvalidChars) != 0);
        if (!encoded) {
            return fail(kErrorNoUnicodeTranslation);
        }
        result = std::move(*encoded);
    } else {
        return fail(ERROR_INVALID_PARAMETER);
    }
    return deliver(result, multiByte, multiByteCount);
}

UINT WINAPI GetACP() {
    return activeCodePage();
}

// In 1252 each character is one byte, and UTF-8 sequences are not double-byte pairs, so the answer
// does not depend on the setting.
BOOL WINAPI IsDBCSLeadByte(BYTE) {
    return FALSE;
}
