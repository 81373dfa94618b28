// The directory one user's desktop session shares between its processes: named objects and the
// channels that carry messages from one process to another live there.
#pragma once

#include <string>

namespace vorn::kernel {

// $XDG_RUNTIME_DIR/vornbar, or /tmp/vornbar-<uid> without a usable XDG_RUNTIME_DIR; created
// private to the user. Empty when it cannot be made or is not a private directory of this user
// (callers then fail). Worked out once per process.
const std::string& sessionDirectory();

// Forgets the cached answer, so that the next call reads XDG_RUNTIME_DIR again.
void resetSessionDirectoryForTests();

}  // namespace vorn::kernel
