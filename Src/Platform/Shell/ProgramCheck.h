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

// A bare program name (one without a slash) that names no file in the current folder is run
// from the first folder of $PATH that has it, as execvp finds it: that program's absolute or
// PATH-relative file, "" for a name with a slash or one on no folder of the path. A launch and
// the icon shown for it find the same program.
std::string programOnPath(const std::string& name);

// A folder to start in must be there: ERROR_PATH_NOT_FOUND, naming it, when it is not.
ProgramProblem checkFolder(const std::string& folder);

}  // namespace vorn::shell
