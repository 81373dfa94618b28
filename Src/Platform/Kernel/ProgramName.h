// The running program's own name, as its file is called ("vornbar", "vornconfig"), also when it
// was started through a link such as Config.exe; for messages and window manager classes.
#pragma once

#include <string>

namespace vorn::kernel {

const std::string& programName();

// The name as a window manager shows a program's class: "Vornbar".
std::string programClassName();

}  // namespace vorn::kernel
