#include "TextQuote.h"

#include <cstdint>
#include <cstdio>

namespace vorn::config {

namespace {

// The characters of the bytes 0x80-0x9F; 0 for the five bytes the code page leaves out.
constexpr char32_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character a byte shows as, or 0 when it is written as \xHH: controls, the holes, and the
// two invisible ones (no-break space, soft hyphen).
char32_t Visible(unsigned char byte) {
    if (byte >= 0x20 && byte < 0x7F) return byte;
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80];
    if (byte == 0xA0 || byte == 0xAD || byte < 0x20 || byte == 0x7F) return 0;
    return byte;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// One UTF-8 character at line[pos]; 0xFFFFFFFF when ill-formed (overlong, surrogate, cut).
char32_t DecodeUtf8(std::string_view line, std::size_t& pos) {
    constexpr char32_t kBad = 0xFFFFFFFF;
    unsigned char lead = static_cast<unsigned char>(line[pos++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4) return kBad;
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        if (pos >= line.size()) return kBad;
        unsigned char next = static_cast<unsigned char>(line[pos]);
        if ((next & 0xC0) != 0x80) return kBad;
        c = (c << 6) | (next & 0x3F);
        ++pos;
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return kBad;
    return c;
}

// The ANSI byte of a character, or -1.
int AnsiByte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    for (int i = 0; i < 32; ++i) {
        // A hole stands for the code point of the same number.
        if (kHigh[i] == c || (kHigh[i] == 0 && c == static_cast<char32_t>(0x80 + i))) {
            return 0x80 + i;
        }
    }
    return -1;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string QuoteText(std::string_view ansi) {
    std::string out = "\"";
    for (char ch : ansi) {
        unsigned char byte = static_cast<unsigned char>(ch);
        char32_t shown = Visible(byte);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (shown != 0) {
            AppendUtf8(out, shown);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        }
    }
    out += '"';
    return out;
}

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
            char kind = pos + 1 < line.size() ? line[pos + 1] : '\0';
            if (kind == '"' || kind == '\\') {
                ansi += kind;
                pos += 2;
            } else if (kind == 'x' && pos + 3 < line.size() && HexDigit(line[pos + 2]) >= 0 &&
                       HexDigit(line[pos + 3]) >= 0) {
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
        char32_t c = DecodeUtf8(line, pos);
        int mapped = c == 0xFFFFFFFF ? -1 : AnsiByte(c);
        if (c == 0xFFFFFFFF) {
            error = "a text that is not valid UTF-8";
            return false;
        }
        if (mapped < 0) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "U+%04X has no byte in the ANSI code page (Windows-1252)",
                          static_cast<unsigned>(c));
            error = text;
            return false;
        }
        ansi += static_cast<char>(mapped);
    }
    error = "a text without its closing quote";
    return false;
}

}  // namespace vorn::config
