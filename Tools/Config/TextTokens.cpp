/*
 * Splits a line into tokens and reads numbers out of words. Tokenize goes through the line once
 * with a single position, which UnquoteText moves past each quoted text. The number readers accept
 * a word only when it is used up to its last character.
 */
#include "TextTokens.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "ConfigTextNames.h"
#include "TextQuote.h"

namespace vorn::config::text {

namespace {

// '[' is excluded here and has no branch in Tokenize, so outside quotes it is an error, as is any
// byte beyond ASCII.
bool IsWordChar(char c) {
    unsigned char byte = static_cast<unsigned char>(c);
    return byte > 0x20 && byte < 0x7F && c != '"' && c != '|' && c != '[' && c != ']';
}

}  // namespace

// Appends to tokens without clearing them, and on failure leaves those already read. Blanks are
// optional between different kinds: a|"b"] gives Word, Bar, Text, Close.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
    std::size_t pos = 0;
    while (pos < line.size()) {
        char c = line[pos];
        if (IsSpace(c)) {
            ++pos;
        } else if (c == '"') {
            Token token{Token::Text, {}};
            if (!UnquoteText(line, pos, token.text, error)) {
                return false;
            }
            tokens.push_back(std::move(token));
        } else if (c == '|' || c == ']') {
            tokens.push_back({c == '|' ? Token::Bar : Token::Close, std::string(1, c)});
            ++pos;
        } else if (IsWordChar(c)) {
            std::size_t start = pos;
            while (pos < line.size() && IsWordChar(line[pos])) ++pos;
            tokens.push_back({Token::Word, std::string(line.substr(start, pos - start))});
        } else {
            error = "unexpected character outside quotes";
            return false;
        }
    }
    return true;
}

bool ParseInteger(const std::string& word, long long low, long long high, long long& value) {
    const char* begin = word.data();
    const char* end = begin + word.size();
    int base = 10;
    // A bare 0x is too short for this branch; read as decimal, it stops at the x and fails.
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        begin += 2;
        base = 16;
    }
    auto [stop, ec] = std::from_chars(begin, end, value, base);
    // value may already be overwritten when the range check fails, so callers must go by the
    // result.
    return ec == std::errc() && stop == end && begin != end && value >= low && value <= high;
}

bool ParseFloat(const std::string& word, float& value) {
    std::string_view raw = word;
    if (raw.starts_with(kRawFloatPrefix)) {
        long long bits = 0;
        // Dropping four characters removes "raw:" but keeps 0x, which selects base 16 in
        // ParseInteger; raw:0x3F800000 gives 1.0. This path skips the finite check, so the bits of
        // a NaN or an infinity pass.
        if (!ParseInteger(std::string(raw.substr(4)), 0, 0xFFFFFFFFll, bits) ||
            !raw.substr(4).starts_with("0x")) {
            return false;
        }
        value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        return true;
    }
    auto [stop, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also accepts inf and nan, which isfinite turns away.
    return ec == std::errc() && stop == word.data() + word.size() && std::isfinite(value);
}

}  // namespace vorn::config::text
