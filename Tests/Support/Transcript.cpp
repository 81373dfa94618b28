#include "Transcript.h"

#include <fstream>

namespace vorn::test {

std::vector<std::string> transcriptLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string createdHandle(const std::vector<std::string>& lines, std::string_view windowClass) {
    const std::string created =
        "{\"ev\":\"window\",\"op\":\"create\",\"class\":\"" + std::string(windowClass) + "\"";
    const std::string key = "\"hwnd\":";
    for (const std::string& line : lines) {
        size_t at = line.find(key);
        if (line.rfind(created, 0) != 0 || at == std::string::npos) continue;
        std::string handle = line.substr(at + key.size());
        return handle.substr(0, handle.find_first_not_of("-0123456789"));
    }
    return "";
}

}  // namespace vorn::test
