// The command line of vornconfig: show, make, check, reload, import.
#pragma once

#include <string>
#include <vector>

namespace vorn::config {

// args without the program name; returns the exit code (0 done, 1 failed, 2 usage).
int RunCommand(const std::vector<std::string>& args);

}  // namespace vorn::config
