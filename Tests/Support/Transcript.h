// Reading back the transcript a program on the headless or X11 host wrote: its lines, and the
// handle a window's creation gives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::test {

// The file's lines; none when it is missing.
std::vector<std::string> transcriptLines(const std::filesystem::path& file);

// The handle, in decimal as a command line carries it, that the creation of the first window of
// the class gives; "" when no such window was created.
std::string createdHandle(const std::vector<std::string>& lines,
                          std::string_view windowClass = "VORNToolWin");

}  // namespace vorn::test
