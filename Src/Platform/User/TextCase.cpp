#include "TextCase.h"

#include <algorithm>
#include <vector>

#include "../Kernel/CodePage.h"

namespace vorn::user {

namespace {

// A run of letters whose capital and small forms alternate: the capital first when evenUpper.
struct AlternatingRun {
    char32_t first;
    char32_t last;
    bool evenUpper;
};

constexpr AlternatingRun kAlternating[] = {
    {0x0100, 0x0137, true},   // Ā ā ... ķ
    {0x0139, 0x0148, false},  // Ĺ ĺ ... ň
    {0x014A, 0x0177, true},   // Ŋ ŋ ... ŷ
    {0x0179, 0x017E, false},  // Ź ź ... ž
};

// A block of capitals `distance` below its small letters.
struct ShiftedBlock {
    char32_t firstUpper;
    char32_t lastUpper;
    char32_t distance;
};

constexpr ShiftedBlock kShifted[] = {
    {U'A', U'Z', 0x20},     {0x00C0, 0x00DE, 0x20},  // À ... Þ (× excepted below)
    {0x0391, 0x03AB, 0x20},                          // Greek Α ... Ϋ
    {0x0410, 0x042F, 0x20},                          // Cyrillic А ... Я
    {0x0400, 0x040F, 0x50},                          // Cyrillic Ѐ ... Џ
};

bool withoutCase(char32_t c) {
    return c == 0x00D7 || c == 0x00F7 || c == 0x03A2 || c == 0x03C2;  // × ÷ and the gap of Greek
}

}  // namespace

char32_t upperCase(char32_t c) {
    if (withoutCase(c)) return c;
    if (c == 0x00FF) return 0x0178;  // ÿ Ÿ
    for (const ShiftedBlock& b : kShifted) {
        if (c >= b.firstUpper + b.distance && c <= b.lastUpper + b.distance) return c - b.distance;
    }
    for (const AlternatingRun& r : kAlternating) {
        if (c >= r.first && c <= r.last && ((c - r.first) % 2 == 0) != r.evenUpper) return c - 1;
    }
    return c;
}

char32_t lowerCase(char32_t c) {
    if (withoutCase(c)) return c;
    if (c == 0x0178) return 0x00FF;
    for (const ShiftedBlock& b : kShifted) {
        if (c >= b.firstUpper && c <= b.lastUpper) return c + b.distance;
    }
    for (const AlternatingRun& r : kAlternating) {
        if (c >= r.first && c <= r.last && ((c - r.first) % 2 == 0) == r.evenUpper) return c + 1;
    }
    return c;
}

namespace {

template <typename Map>
std::string mapCase(std::string_view text, Map map) {
    std::string out;
    out.reserve(text.size());
    for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(text)) {
        std::string bytes = vorn::kernel::ansiFromCharacter(map(c.code));
        bool wellFormed =
            vorn::kernel::ansiFromCharacter(c.code) == text.substr(c.offset, c.length);
        out += wellFormed && !bytes.empty() ? bytes : std::string(text.substr(c.offset, c.length));
    }
    return out;
}

}  // namespace

std::string upperAnsi(std::string_view text) {
    return mapCase(text, upperCase);
}

std::string lowerAnsi(std::string_view text) {
    return mapCase(text, lowerCase);
}

char upperAnsi(char c) {
    std::string upper = upperAnsi(std::string_view(&c, 1));
    return upper.size() == 1 ? upper[0] : c;
}

char lowerAnsi(char c) {
    std::string lower = lowerAnsi(std::string_view(&c, 1));
    return lower.size() == 1 ? lower[0] : c;
}

int compareIgnoringCase(std::string_view a, std::string_view b) {
    std::vector<vorn::kernel::AnsiChar> left = vorn::kernel::decodeAnsi(a);
    std::vector<vorn::kernel::AnsiChar> right = vorn::kernel::decodeAnsi(b);
    bool utf8 = vorn::kernel::ansiIsUtf8();
    // Under Windows-1252 the order is the small letters' bytes, not their code points.
    auto key = [&](const vorn::kernel::AnsiChar& c, std::string_view text) -> long {
        char32_t small = lowerCase(c.code);
        if (utf8) return static_cast<long>(small);
        std::string bytes = vorn::kernel::ansiFromCharacter(small);
        return static_cast<unsigned char>(bytes.empty() ? text[c.offset] : bytes[0]);
    };
    std::size_t n = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < n; ++i) {
        long ka = key(left[i], a);
        long kb = key(right[i], b);
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

}  // namespace vorn::user
