// Where an installed program finds itself: its own executable's folder and, beside it, the
// read-only data the installation holds (<prefix>/bin and <prefix>/share/vornbar). A program
// run from its build tree has no such layout.
#pragma once

#include <optional>
#include <string>

namespace vorn::install {

struct InstallLayout {
    std::string binDir;   // the folder of the programs, vornbar and vornconfig
    std::string dataDir;  // the read-only data: VORNBasic.Cfg, Vornbar.hlp, Media
};

// The running program's own executable, through /proc/self/exe; "" when it cannot be read.
std::string ownExecutable();

// The layout of the installation that holds the executable: the data folder at its place
// relative to the program folder, holding the basic file. Empty for anything else, above all a
// program in its build tree. The paths are canonical.
std::optional<InstallLayout> installLayoutOf(const std::string& executable);

}  // namespace vorn::install
