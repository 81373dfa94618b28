// Builds the bytes of PhoneList.cfg from plain structs, for the tests and the fuzz seeds: the
// count, then each entry's name and number as Strings, stored through the text-mode translation
// (every 0x0A as 0x0D 0x0A). The knobs (a count of your choice, raw Strings, bytes after the last
// entry, a cut of the stored bytes) make broken books.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "DataFileWriter.h"

namespace vorn::datafile {

struct PhoneBookEntry {
    FileString name{};
    FileString number{};
};

struct PhoneBook {
    std::vector<PhoneBookEntry> entries{};
    std::optional<std::uint32_t> count{};  // default: the number of entries
    std::string trailing{};                // layout bytes after the last entry
    std::optional<std::size_t> cutAt{};    // keep only this many stored bytes

    // The bytes as the program sees them, before the translation.
    std::string layout() const;
    // The bytes as the file holds them.
    std::string bytes() const;
    void write(const std::filesystem::path& path) const;
};

// Every 0x0A as 0x0D 0x0A, as a text-mode file is written.
std::string TextModeBytes(std::string_view layout);

}  // namespace vorn::datafile
