#include "TelUri.h"

namespace vorn::tapi {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isVisualSeparator(char c) {
    return c == '-' || c == '.' || c == '(' || c == ')';
}

// The keys of a local number besides the digits: the telephone keypad's, and the tones A to D
// with the rest of the hexadecimal letters that the URI's grammar allows there.
bool isLocalKey(char c) {
    return c == '*' || c == '#' || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::optional<std::string> telUri(std::string_view dialString) {
    std::string uri = "tel:";
    bool global = false;
    bool anyKey = false;
    bool first = true;
    for (char c : dialString) {
        if (c == ' ') continue;
        if (c == '+' && first) {
            global = true;
            uri += c;
        } else if (isDigit(c)) {
            anyKey = true;
            uri += c;
        } else if (isVisualSeparator(c)) {
            uri += c;
        } else if (!global && isLocalKey(c)) {
            anyKey = true;
            uri += c == '#' ? std::string_view("%23") : std::string_view(&c, 1);
        } else {
            return std::nullopt;
        }
        first = false;
    }
    if (!anyKey) return std::nullopt;
    return uri;
}

}  // namespace vorn::tapi
