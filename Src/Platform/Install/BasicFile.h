// The user's first basic configuration: the installed applications, as the configuration
// program's import finds them, or the installed sample when the machine has none.
#pragma once

#include <string>

#include "InstallLayout.h"

namespace vorn::install {

// Writes folder/VORNBasic.Cfg. The import runs as "vornconfig import" of the installation,
// its report in folder/import.log.
void makeBasicFile(const InstallLayout& layout, const std::string& folder);

// The category count of a data file's header; 0 for a file that is not a data file.
unsigned categoriesInDataFile(const std::string& path);

}  // namespace vorn::install
