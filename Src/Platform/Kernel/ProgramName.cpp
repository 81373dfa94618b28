/*
 * Finds the executable's name once through the /proc/self/exe link and keeps it; if the link
 * cannot be read, the name the program was invoked by serves instead.
 */
#include "ProgramName.h"

#include <cctype>
#include <cerrno>
#include <filesystem>

namespace vorn::kernel {

const std::string& programName() {
    static const std::string name = [] {
        std::error_code error;
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
        return error ? std::string(program_invocation_short_name) : self.filename().string();
    }();
    return name;
}

std::string programClassName() {
    std::string name = programName();
    if (!name.empty()) {
        // toupper takes no negative values, hence the cast.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    return name;
}

}  // namespace vorn::kernel
