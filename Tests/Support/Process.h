// Running a program of ours as a child process, with extra environment settings, and reading
// how it ended.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vorn::test {

struct ProcessResult {
    int exitCode = -1;   // -1 when it did not exit normally
    std::string output;  // stdout and stderr together
};

struct ChildProcess {
    int pid = -1;
    int outputFd = -1;
};

// Starts argv[0] with the current environment plus the given settings. Unless they set LC_ALL or
// LC_CTYPE, the child's character type locale is C, so that our programs run in Windows-1252.
ChildProcess startProcess(const std::vector<std::string>& argv,
                          const std::vector<std::pair<std::string, std::string>>& env = {});
// Waits for it and collects its output.
ProcessResult waitProcess(ChildProcess child);

// The first line of the child's output that is all digits, such as the display number that
// `Xvfb -displayfd 1` prints past any complaint before it; "" when the output ends first.
std::string readNumberLine(const ChildProcess& child);

// An Xvfb of the test's own on the first free display number; stopped when it goes.
struct PrivateXvfb {
    ChildProcess process;
    std::string display;  // ":N", or "" when it did not come up

    explicit PrivateXvfb(const std::string& screen = "640x480x24");
    ~PrivateXvfb();
    PrivateXvfb(const PrivateXvfb&) = delete;
    PrivateXvfb& operator=(const PrivateXvfb&) = delete;
};

inline ProcessResult runProcess(const std::vector<std::string>& argv,
                                const std::vector<std::pair<std::string, std::string>>& env = {}) {
    return waitProcess(startProcess(argv, env));
}

}  // namespace vorn::test
