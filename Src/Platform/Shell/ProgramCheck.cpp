#include "ProgramCheck.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "../Api/Kernel.h"
#include "XdgDirs.h"

namespace vorn::shell {

namespace {

// "is not a valid application": neither a binary nor a script.
constexpr DWORD kBadExeFormat = 193;
// The system reads no more of a "#!" line than this.
constexpr size_t kScriptLineLimit = 256;

// The interpreter a "#!" line names: the first word after the mark.
std::string interpreterOf(const std::string& line) {
    size_t start = line.find_first_not_of(" \t", 2);
    if (start == std::string::npos) return "";
    size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

ProgramProblem checkProgram(const std::string& program) {
    std::ifstream in(program, std::ios::binary);
    std::string head(kScriptLineLimit, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    if (head.starts_with("\x7F"
                         "ELF"))
        return {};
    if (!head.starts_with("#!")) return {kBadExeFormat, program};
    std::string interpreter = interpreterOf(head.substr(0, head.find('\n')));
    if (interpreter.empty()) return {kBadExeFormat, program};
    struct stat st;
    if (stat(interpreter.c_str(), &st) != 0) return {ERROR_FILE_NOT_FOUND, interpreter};
    if (!S_ISREG(st.st_mode) || access(interpreter.c_str(), X_OK) != 0) {
        return {ERROR_ACCESS_DENIED, interpreter};
    }
    return {};
}

std::string programOnPath(const std::string& name) {
    return name.find('/') == std::string::npos ? findProgram(name) : "";
}

ProgramProblem checkFolder(const std::string& folder) {
    struct stat st;
    if (folder.empty() || (stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return {};
    return {ERROR_PATH_NOT_FOUND, folder};
}

}  // namespace vorn::shell
