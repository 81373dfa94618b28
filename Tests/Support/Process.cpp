/*
 * Spawns child programs with a controlled environment and collects what they print through one
 * pipe. startProcess returns a pid and the pipe's read end; readNumberLine may take lines from it
 * first, and waitProcess drains the rest, closes it and reaps the child. Each child must be passed
 * to waitProcess once and not used afterwards. PrivateXvfb follows this same path, with its
 * destructor doing the last step.
 */
#include "Process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

extern char** environ;

namespace vorn::test {

namespace {

// Whether the settings name a character type locale of their own.
bool setsCharacterType(const std::vector<std::pair<std::string, std::string>>& extra) {
    for (const auto& [key, value] : extra) {
        if (key == "LC_ALL" || key == "LC_CTYPE") return true;
    }
    return false;
}

// The child's character type is the C locale's, so that our programs take the Windows-1252 code
// page whatever the machine's locale, unless the test names one (LC_ALL=C.UTF-8 for UTF-8).
std::vector<std::string> mergedEnvironment(
    const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> merged;
    bool ownCharacterType = setsCharacterType(extra);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string line = *entry;
        // An inherited LC_ALL would override the LC_CTYPE=C added below, so both are dropped.
        bool overridden = !ownCharacterType && (line.rfind("LC_ALL=", 0) == 0 ||
                                                line.rfind("LC_CTYPE=", 0) == 0);
        for (const auto& [key, value] : extra) {
            // The "=" belongs to the match: a setting for PATH must not remove PATH_EXTRA.
            // Dropping the old entry keeps each overridden name from appearing twice.
            overridden = overridden || line.rfind(key + "=", 0) == 0;
        }
        if (!overridden) merged.push_back(line);
    }
    if (!ownCharacterType) merged.push_back("LC_CTYPE=C");
    for (const auto& [key, value] : extra) merged.push_back(key + "=" + value);
    return merged;
}

// The result points into the strings, which must outlive it unchanged. The closing null is what
// exec needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
    std::vector<char*> result;
    for (std::string& s : strings) result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

}  // namespace

ChildProcess startProcess(const std::vector<std::string>& argv,
                          const std::vector<std::pair<std::string, std::string>>& env) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of children. The copies made by dup2 lose
    // that flag, so the child's stdout and stderr stay open.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
    std::vector<std::string> args = argv;
    std::vector<std::string> environment = mergedEnvironment(env);
    std::vector<char*> argPointers = pointers(args);
    std::vector<char*> envPointers = pointers(environment);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] must be a path to the program. It returns the
    // error number itself and does not report through errno.
    int status = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argPointers.data(),
                             envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // While we held this end open, reading would never reach the end of the output.
    close(pipeFds[1]);
    if (status != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(status));
    }
    return ChildProcess{pid, pipeFds[0]};
}

std::string readNumberLine(const ChildProcess& child) {
    std::string line;
    char c;
    // One byte at a time, so that nothing after the number's line is taken away from a later
    // waitProcess.
    while (read(child.outputFd, &c, 1) == 1) {
        if (c != '\n') {
            line += c;
        } else if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            return line;
        } else {
            // A line with other text, or an empty one, is forgotten: after "warning 5", the line
            // "99" still gives "99".
            line.clear();
        }
    }
    return "";
}

PrivateXvfb::PrivateXvfb(const std::string& screen)
    : process(startProcess(
          {"/usr/bin/Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"})) {
    // Blocks until Xvfb reports its display number or closes its output, so a non-empty display is
    // ready to be used.
    std::string number = readNumberLine(process);
    if (!number.empty()) display = ":" + number;
}

PrivateXvfb::~PrivateXvfb() {
    if (process.pid > 0) {
        kill(process.pid, SIGTERM);
        waitProcess(process);
    }
}

ProcessResult waitProcess(ChildProcess child) {
    ProcessResult result;
    char buffer[4096];
    ssize_t n;
    // Read to the end before waiting: a child that fills the pipe blocks until someone reads, and
    // waitpid would then never return.
    while ((n = read(child.outputFd, buffer, sizeof buffer)) > 0) {
        result.output.append(buffer, static_cast<size_t>(n));
    }
    close(child.outputFd);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // A child ended by a signal has no exit code and gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace vorn::test
