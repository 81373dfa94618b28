/*
 * Turns ANSI bytes into a double-quoted UTF-8 text and back. QuoteText takes the characters
 * decodeAnsi finds and writes each as itself, behind a backslash, or as one \xHH per byte;
 * UnquoteText walks the line and undoes these forms, stopping at the first bare quote. Both ask
 * ansiIsUtf8() as they run, so a text with characters beyond ASCII gives back the same bytes only
 * under the code page it was quoted under.
 */
#include "TextQuote.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "Kernel/CodePage.h"

namespace vorn::config {

namespace {

// The character a byte shows as, or 0 when it is written as \xHH: controls, the holes, and the
// two invisible ones (no-break space, soft hyphen).
char32_t Visible(unsigned char byte) {
    if (byte >= 0x20 && byte < 0x7F) return byte;
    if (vorn::kernel::isAnsiHole(byte)) return 0;
    // Windows-1252 differs from Unicode only in 0x80 to 0x9F, so these need the table: 0x80 is
    // U+20AC. From 0xA1 up the byte is its own code point. The holes are sorted out before this
    // line, so none reaches the lookup.
    if (byte >= 0x80 && byte < 0xA0) return vorn::kernel::ansiCharacter(byte);
    if (byte == 0xA0 || byte == 0xAD || byte < 0x20 || byte == 0x7F) return 0;
    return byte;
}

// One UTF-8 character at line[pos]; 0xFFFFFFFF when ill-formed (overlong, surrogate, cut).
char32_t DecodeUtf8(std::string_view line, std::size_t& pos) {
    constexpr char32_t kBad = 0xFFFFFFFF;
    unsigned char lead = static_cast<unsigned char>(line[pos++]);
    // A continuation byte (0x80 to 0xBF) cannot lead, hence -1. 0xC0 and 0xC1 pass here and fail
    // below as overlong.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return kBad;
    // The mask keeps the payload bits of the lead: 0x1F, 0x0F or 0x07 for one, two or three
    // further bytes. For C3 A9 that is 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= line.size()) return kBad;
        unsigned char next = static_cast<unsigned char>(line[pos]);
        if ((next & 0xC0) != 0x80) return kBad;
        c = (c << 6) | (next & 0x3F);
        ++pos;
    }
    // The smallest code point that needs each length, indexed by extra; C0 80 decodes to 0, below
    // 0x80, and is refused.
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kBad;
    return c;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A character of the UTF-8 code page that shows as itself: well-formed and neither a C1
// control nor one of the two invisible ones.
bool VisibleUtf8(std::string_view bytes, char32_t code) {
    return code > 0xA0 && code != 0xAD && vorn::kernel::isWellFormedUtf8(bytes);
}

void AppendEscape(std::string& out, std::string_view bytes) {
    for (char ch : bytes) {
        // Backslash, x, two digits and the zero. The cast to unsigned char matters: a negative
        // char would widen to eight hex digits and be cut.
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(ch));
        out += escape;
    }
}

}  // namespace

std::string QuoteText(std::string_view ansi) {
    std::string out = "\"";
    bool utf8 = vorn::kernel::ansiIsUtf8();
    for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(ansi)) {
        std::string_view bytes = ansi.substr(c.offset, c.length);
        unsigned char byte = static_cast<unsigned char>(bytes[0]);
        // ASCII goes through Visible under either code page; only the bytes from 0x80 up depend on
        // it.
        char32_t shown =
            utf8 && byte >= 0x80 ? (VisibleUtf8(bytes, c.code) ? c.code : 0) : Visible(byte);
        // Tested before shown, because both characters are visible and a bare quote would end the
        // text early when it is read back.
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += static_cast<char>(byte);
        } else if (shown != 0) {
            vorn::kernel::appendUtf8(out, shown);
        } else {
            // Every byte of the character is escaped: under UTF-8 a soft hyphen, C2 AD, becomes
            // \xC2\xAD.
            AppendEscape(out, bytes);
        }
    }
    out += '"';
    return out;
}

// The caller must have seen a quote at line[pos], since it is skipped unchecked. On failure pos
// stays where reading stopped and ansi holds the part read so far, so neither should be used.
bool UnquoteText(std::string_view line, std::size_t& pos, std::string& ansi, std::string& error) {
    ansi.clear();
    ++pos;  // the opening quote
    while (pos < line.size()) {
        unsigned char byte = static_cast<unsigned char>(line[pos]);
        if (byte == '"') {
            ++pos;
            return true;
        }
        if (byte == '\\') {
            // A backslash at the end of the line yields '\0', which matches no escape and so ends
            // in the error below.
            char kind = pos + 1 < line.size() ? line[pos + 1] : '\0';
            if (kind == '"' || kind == '\\') {
                ansi += kind;
                pos += 2;
            } else if (kind == 'x' && pos + 3 < line.size() && HexDigit(line[pos + 2]) >= 0 &&
                       HexDigit(line[pos + 3]) >= 0) {
                // Exactly two digits are taken: \xE91 gives 14 * 16 + 9 = 0xE9, followed by the
                // character 1.
                ansi += static_cast<char>(HexDigit(line[pos + 2]) * 16 + HexDigit(line[pos + 3]));
                pos += 4;
            } else {
                error =
                    "unknown escape in a text; write \\\\ for a backslash, \\\" for a quote, "
                    "\\xHH for a byte";
                return false;
            }
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) {
            char text[96];
            std::snprintf(text, sizeof text, "a control character in a text; write it as \\x%02X",
                          byte);
            error = text;
            return false;
        }
        if (byte < 0x80) {
            ansi += static_cast<char>(byte);
            ++pos;
            continue;
        }
        std::size_t start = pos;
        char32_t c = DecodeUtf8(line, pos);
        if (c == 0xFFFFFFFF) {
            error = "a text that is not valid UTF-8";
            return false;
        }
        if (vorn::kernel::ansiIsUtf8()) {
            // DecodeUtf8 has already proved the sequence well-formed, so its bytes are copied as
            // they stand.
            ansi += line.substr(start, pos - start);
            continue;
        }
        std::optional<char> mapped = vorn::kernel::ansiByte(c);
        if (!mapped) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "U+%04X has no byte in the ANSI code page (Windows-1252)",
                          static_cast<unsigned>(c));
            error = text;
            return false;
        }
        ansi += *mapped;
    }
    error = "a text without its closing quote";
    return false;
}

}  // namespace vorn::config
