// The launcher's command line, answered before anything else starts: --help and --version; it
// takes nothing else.
#pragma once

#include <optional>

namespace vorn::kernel {

// The exit code when the command line was answered here (0 for --help and --version, 2 with the
// usage on standard error for anything else); nothing when there are no arguments and the
// launcher is to start.
std::optional<int> answerLauncherOptions(int argc, const char* const* argv);

}  // namespace vorn::kernel
