/*
 * Reads a desktop entry's text line by line into a DesktopEntry, without copying the text until a
 * value is stored. ParseDesktopEntry tracks whether the current line lies in the [Desktop Entry]
 * group and takes the known keys from there; Unescape decodes the plain strings, and List splits
 * the semicolon lists before it decodes their items.
 */
#include "DesktopEntry.h"

namespace vorn::config {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    // The carriage return is cut too, as lines are split at '\n' alone and may end in "\r\n".
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// A string value: \s \n \t \r \\ stand for their characters; in a list also \; for ';'.
std::string Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        char next = value[++i];
        switch (next) {
            case 's': out += ' '; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            default: out += next; break;
        }
    }
    return out;
}

std::vector<std::string> List(std::string_view value) {
    std::vector<std::string> items;
    std::size_t start = 0;
    // Runs one step past the end so that a last item without a semicolon is taken too. "A\;B;C;"
    // gives "A;B" and "C"; the empty piece after the last semicolon is dropped.
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == '\\') {
            // Steps over the escaped character, so that \; does not split; the piece is decoded
            // after the split.
            ++i;
        } else if (i == value.size() || value[i] == ';') {
            std::string item = Unescape(value.substr(start, i - start));
            if (!item.empty()) items.push_back(std::move(item));
            start = i + 1;
        }
    }
    return items;
}

}  // namespace

bool ParseDesktopEntry(std::string_view text, DesktopEntry& entry) {
    // Clears what the caller passed in, even when the result is false. If a key occurs twice, the
    // later line wins.
    entry = {};
    bool found = false;
    bool inGroup = false;
    while (!text.empty()) {
        std::size_t newline = text.find('\n');
        std::string_view line = Trim(text.substr(0, newline));
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            // Any other group header switches reading off until the wanted one comes again.
            inGroup = line == "[Desktop Entry]";
            found = found || inGroup;
            continue;
        }
        std::size_t equals = line.find('=');
        if (!inGroup || equals == std::string_view::npos) {
            continue;
        }
        std::string_view key = Trim(line.substr(0, equals));
        std::string_view value = Trim(line.substr(equals + 1));
        if (key == "Type") {
            entry.type = Unescape(value);
        } else if (key == "TryExec") {
            entry.tryExec = Unescape(value);
        } else if (key == "NoDisplay") {
            entry.noDisplay = value == "true";
        } else if (key == "Hidden") {
            entry.hidden = value == "true";
        } else if (key == "Categories") {
            entry.categories = List(value);
        } else if (key == "OnlyShowIn") {
            entry.onlyShowIn = List(value);
        } else if (key == "NotShowIn") {
            entry.notShowIn = List(value);
        }
    }
    return found;
}

}  // namespace vorn::config
