// vornconfig: the configuration program of the launcher, which starts it as Config.exe.
#include <csignal>
#include <string>
#include <vector>

#include "Commands.h"

int main(int argc, char** argv) {
    // A file size limit then fails the write, which is reported, instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    return vorn::config::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
}
