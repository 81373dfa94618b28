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

Utf8Char utf8CharAt(std::string_view utf8, std::size_t i) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::optional<Utf8Lead> form = utf8Lead(lead);
    if (!form) {
        return {kReplacement, 1, false};
    }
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
        low = 0x80;
        high = 0xBF;
    }
    if (taken < form->length) {
        return {kReplacement, taken, false};
    }
    return {c, taken, true};
}

UINT& codePageSetting() {
    static UINT codePage = kWindows1252;
    return codePage;
}

}  // namespace

char16_t ansiCharacter(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char16_t{byte};
}

bool isAnsiHole(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] == byte;
}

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
    codePageSetting() = codePage == kCodePageUtf8 ? kCodePageUtf8 : kWindows1252;
}

std::vector<AnsiChar> decodeAnsi(std::string_view text) {
    std::vector<AnsiChar> chars;
    chars.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = ansiCharLength(text, i);
        char32_t code = activeCodePage() == kCodePageUtf8
                            ? utf8CharAt(text, i).code
                            : ansiCharacter(static_cast<unsigned char>(text[i]));
        chars.push_back({code, i, length});
        i += length;
    }
    return chars;
}

std::size_t ansiCharLength(std::string_view text, std::size_t at) {
    if (at >= text.size()) {
        return 0;
    }
    return activeCodePage() == kCodePageUtf8 ? utf8CharAt(text, at).length : 1;
}

std::size_t ansiCharStart(std::string_view text, std::size_t at) {
    at = std::min(at, text.size());
    if (activeCodePage() != kCodePageUtf8 || at == text.size()) {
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

std::string ansiFromCharacter(char32_t c) {
    std::string bytes;
    if (activeCodePage() == kCodePageUtf8) {
        if (c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF)) appendUtf8(bytes, c);
    } else if (std::optional<char> byte = ansiByte(c)) {
        bytes += *byte;
    }
    return bytes;
}

std::string ansiToUtf8(std::string_view ansi) {
    std::string utf8;
    for (char c : ansi) {
        appendUtf8(utf8, ansiCharacter(static_cast<unsigned char>(c)));
    }
    return utf8;
}

std::u16string ansiToWide(std::string_view ansi) {
    std::u16string wide;
    wide.reserve(ansi.size());
    for (char c : ansi) {
        auto byte = static_cast<unsigned char>(c);
        wide += ansiCharacter(byte);
    }
    return wide;
}

std::string wideToAnsi(std::u16string_view wide, char defaultChar, bool& usedDefault) {
    usedDefault = false;
    std::string ansi;
    ansi.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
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

bool isAnsiCodePage(UINT codePage) {
    return codePage == CP_ACP || codePage == kWindows1252;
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
    if (isAnsiCodePage(codePage)) {
        // Composition is not done here; every byte of 1252 is valid, so the rest change nothing.
        if ((flags & ~(kMbPrecomposed | kMbUseGlyphChars | kMbErrInvalidChars)) != 0) {
            return fail(ERROR_INVALID_FLAGS);
        }
        result = ansiToWide(input);
    } else if (codePage == CP_UTF8) {
        if ((flags & ~kMbErrInvalidChars) != 0) {
            return fail(ERROR_INVALID_FLAGS);
        }
        std::optional<std::u16string> decoded =
            utf8ToWide(input, (flags & kMbErrInvalidChars) != 0);
        if (!decoded) {
            return fail(kErrorNoUnicodeTranslation);
        }
        result = std::move(*decoded);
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
    if (isAnsiCodePage(codePage)) {
        // No best-fit table: a character without its own byte always takes the default.
        if ((flags & ~kWcNoBestFitChars) != 0) {
            return fail(ERROR_INVALID_FLAGS);
        }
        bool used = false;
        result = wideToAnsi(input, defaultChar != nullptr ? *defaultChar : '?', used);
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
