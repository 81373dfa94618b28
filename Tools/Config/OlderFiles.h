// Files that an older configuration program wrote in Windows-1252: once the code page is UTF-8
// (the user's locale is), such a file is read as it was meant and saved again, once, in UTF-8.
// A text is taken for Windows-1252 when it is not well-formed UTF-8; a text that is stays.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ConfigModel.h"

namespace vorn::config {

// Under the UTF-8 code page: whether a text of the files is not UTF-8, an older file's.
bool IsOlderText(std::string_view text);
bool HoldsOlderTexts(const Configuration& config);

// Every older text in UTF-8; a face name stays within its 32 bytes, cut between characters.
// True when one was converted.
bool ConvertOlderTexts(Configuration& config);

// The phone book, PhoneList.cfg: a count, then each entry's name and number as Strings of the
// data file, all of it stored through the text-mode translation (each 0x0A as 0x0D 0x0A).
struct PhoneEntry {
    std::string name;
    std::string number;
};
struct PhoneBook {
    std::vector<PhoneEntry> entries;
    std::string rest;  // the bytes after the last entry, which the launcher ignores
};
// Nothing for a book that does not read whole, which is left as it is.
std::optional<PhoneBook> ReadPhoneBook(std::string_view file);
std::string WritePhoneBook(const PhoneBook& book);
bool ConvertOlderTexts(PhoneBook& book);

// What became of one file of the launcher's folder.
struct OlderFile {
    std::string name;   // VORNData.Cfg, VORNBasic.Cfg or PhoneList.cfg
    std::string error;  // empty when it was converted and saved
};

// Under the UTF-8 code page, converts the data file, the default data file and the phone book
// of the folder, each only when it reads whole and holds older texts, each saved safely. The
// files it found to convert, in that order.
std::vector<OlderFile> ConvertOlderFiles(const std::string& folder);

}  // namespace vorn::config
