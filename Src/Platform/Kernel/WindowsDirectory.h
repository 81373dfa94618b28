// The Windows directory of the user: a folder of the layer's own under the user's data home,
// $XDG_DATA_HOME/vornbar/Windows (~/.local/share/vornbar/Windows), whose Recent folder the shell
// fills with shortcuts to the documents the desktop has recorded as recently used.
#pragma once

#include <optional>
#include <string>

namespace vorn::kernel {

// The Linux path of the Windows directory; nothing when the user has no data home.
std::optional<std::string> windowsDirectory();

// The Linux path of its Recent folder.
std::optional<std::string> recentFolder();

}  // namespace vorn::kernel
