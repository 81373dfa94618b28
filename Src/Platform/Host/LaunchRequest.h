// What the layer decided to start, as a host starts it: the argv, the folder, the environment
// and, for a program that tells the desktop when its window is up, what the desktop shows
// meanwhile.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn::host {

// What the desktop shows while a program starts (the busy pointer, a taskbar entry) until its
// first window maps.
struct StartupNotice {
    std::string name;         // the application's name
    std::string icon;         // a theme icon name or an absolute path; "" for none
    std::string bin;          // the program's file name
    std::string application;  // the desktop entry's path
};

struct LaunchRequest {
    std::vector<std::string> argv;         // the program, an absolute path, and its arguments
    std::string folder;                    // an absolute folder to start in
    std::vector<std::string> environment;  // NAME=value, all the program gets
    std::optional<StartupNotice> startup;  // nothing: the desktop is not told
};

}  // namespace vorn::host
