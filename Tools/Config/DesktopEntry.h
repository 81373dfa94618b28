// The few keys of a desktop entry (a .desktop file) that decide whether and where a menu shows
// it. Localised keys (Name[de]) and other groups are not read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorn::config {

struct DesktopEntry {
    std::string type;
    std::string tryExec;
    bool noDisplay = false;
    bool hidden = false;
    std::vector<std::string> categories;
    std::vector<std::string> onlyShowIn;
    std::vector<std::string> notShowIn;
};

// False when the text has no [Desktop Entry] group, so is no desktop entry.
bool ParseDesktopEntry(std::string_view text, DesktopEntry& entry);

}  // namespace vorn::config
