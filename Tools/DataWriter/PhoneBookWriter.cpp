/*
 * Serialises a PhoneBook in stages: layout() assembles the logical bytes, bytes() expands the line
 * feeds and then applies the cut, and write() stores that result.
 */
#include "PhoneBookWriter.h"

namespace vorn::datafile {

namespace {

void AppendValue(std::string& out, std::uint32_t value) {
    // Least significant byte first: 258 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8) {
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

}  // namespace

std::string PhoneBook::layout() const {
    std::string out;
    // An explicit count is written as given, even when it disagrees with the entries that follow.
    AppendValue(out, count.value_or(static_cast<std::uint32_t>(entries.size())));
    for (const PhoneBookEntry& entry : entries) {
        out += StringBytes(entry.name);
        out += StringBytes(entry.number);
    }
    return out + trailing;
}

std::string PhoneBook::bytes() const {
    std::string stored = TextModeBytes(layout());
    // The cut counts translated bytes, so it can fall between a 0x0D and its 0x0A; a cut at or
    // past the end changes nothing.
    if (cutAt && *cutAt < stored.size()) stored.resize(*cutAt);
    return stored;
}

void PhoneBook::write(const std::filesystem::path& path) const {
    WriteBytes(path, bytes());
}

std::string TextModeBytes(std::string_view layout) {
    std::string stored;
    stored.reserve(layout.size());
    for (char c : layout) {
        if (c == '\n') stored += '\r';
        stored += c;
    }
    return stored;
}

}  // namespace vorn::datafile
