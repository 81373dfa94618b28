// A configuration made from the applications installed on the machine: their desktop entries,
// as a menu would list them, one category per main desktop category.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ConfigModel.h"

namespace vorn::config {

inline constexpr std::size_t kMaxImportButtons = 40;  // per category; a box has no scroll bar

struct ImportSources {
    std::vector<std::string> dataDirs;    // most important first, each with an applications/
    std::vector<std::string> desktops;    // the names of the running desktop, for OnlyShowIn
    std::vector<std::string> searchPath;  // for TryExec
};

// From XDG_DATA_HOME (default ~/.local/share), XDG_DATA_DIRS (default
// /usr/local/share:/usr/share), XDG_CURRENT_DESKTOP and PATH.
ImportSources ImportSourcesFromEnvironment();

struct ImportResult {
    Configuration config;            // the default look with the imported categories
    std::vector<std::string> notes;  // what was left out, for the user
};

ImportResult ImportApplications(const ImportSources& sources);

}  // namespace vorn::config
