// The command line of vornconfig: show, make, check, reload, import, and the window.
#pragma once

#include <string>
#include <vector>

namespace vorn::config {

// True for the arguments that open the configuration window: none, or a window handle alone.
bool StartsTheWindow(const std::vector<std::string>& args);

// args without the program name; returns the exit code (0 done, 1 failed, 2 usage).
int RunCommand(const std::vector<std::string>& args);

}  // namespace vorn::config
