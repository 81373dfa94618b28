// The pieces of a line of the configuration text: words, quoted texts, '|' and ']'; and the
// numbers a word may hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::config::text {

struct Token {
    enum Kind { Word, Text, Bar, Close } kind;
    std::string text;  // a Text holds its ANSI bytes, unquoted
};

inline bool IsSpace(char c) {
    return c == ' ' || c == '\t';
}

// Fails on a character that belongs to none of them, or a bad text (error says why).
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error);

// Decimal, or hexadecimal after 0x; within [low, high].
bool ParseInteger(const std::string& word, long long low, long long high, long long& value);

// A finite decimal, or the bits of any float after "raw:0x".
bool ParseFloat(const std::string& word, float& value);

}  // namespace vorn::config::text
