/*
 * Turns the command line into a printed reply and a status, 0 for help or version and 2 for
 * anything else, or into nothing when there is no argument.
 */
#include "LauncherOptions.h"

#include <cstdio>
#include <string_view>

namespace vorn::kernel {

namespace {

constexpr const char* kUsage =
    "usage: vornbar [--help | --version]\n"
    "Docks the launcher toolbar at the edge of the screen. Its settings come from the\n"
    "configuration program, vornconfig.\n";

}  // namespace

std::optional<int> answerLauncherOptions(int argc, const char* const* argv) {
    if (argc <= 1) {
        return std::nullopt;
    }
    std::string_view option = argv[1];
    // The count must be exactly 2: "--help extra" falls through to the error, which names
    // "--help".
    if (argc == 2 && (option == "--help" || option == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && option == "--version") {
        std::printf("vornbar %s\n", VORN_VERSION);
        return 0;
    }
    std::fprintf(stderr, "vornbar: unknown argument: %s\n%s", argv[1], kUsage);
    return 2;
}

}  // namespace vorn::kernel
