// The configuration window's files: VORNData.Cfg and VORNTool.Cfg opened for editing (a missing
// or damaged data file gives the default configuration) and saved safely, data file first.
#pragma once

#include <string>

#include "ConfigModel.h"

namespace vorn::config {

struct OpenedConfiguration {
    Configuration config;  // the files', or the default configuration; the tools always set
    bool damaged = false;  // the data file is there but is no valid data file, or unreadable
    std::string problem;   // what is wrong with it
};

// A missing tool file, or one that cannot be read, offers every tool, as the launcher does.
OpenedConfiguration OpenConfiguration(const std::string& dataPath, const std::string& toolPath);

// The same bytes in both files.
bool SameConfiguration(const Configuration& a, const Configuration& b);

// The areas of the bar and its boxes as the data file on disk holds them now: the launcher saves
// them itself when the user drags a border, and the window does not edit them, so a save keeps
// the launcher's. Nothing changes when the file is missing or no valid data file.
void TakeLauncherAreas(Configuration& config, const std::string& dataPath);

// Writes the data file, then the tool file, each safely; the first failure stops and says why.
bool SaveConfiguration(const Configuration& config, const std::string& dataPath,
                       const std::string& toolPath, std::string& error);

}  // namespace vorn::config
