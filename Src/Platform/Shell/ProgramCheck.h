// Whether the system would run a program file as it stands, decided before anything is started
// so that every host fails a launch alike: an ELF binary runs, a script runs when the
// interpreter its "#!" line names can run; anything else is no program the system can start.
#pragma once

#include <string>

#include "../Api/Types.h"

namespace vorn::shell {

struct ProgramProblem {
    DWORD error = 0;      // ERROR_SUCCESS when the program can run
    std::string subject;  // the file that is missing or wrong: the program or its interpreter
};

// program is an absolute path to an executable file.
ProgramProblem checkProgram(const std::string& program);

// The program a bare name (one without a slash) that names no file here stands for: the first
// executable file of that name along $PATH, as execvp finds it; "" for a name with a slash or
// one no folder of the path has. A launch and the icon shown for it find the same program.
std::string programOnPath(const std::string& name);

// A folder to start in must be there: ERROR_PATH_NOT_FOUND, naming it, when it is not.
ProgramProblem checkFolder(const std::string& folder);

}  // namespace vorn::shell
