// A sway of the test's own on its headless backend (no display, no input devices), with a runtime
// folder of its own. Sway refuses to run as root: a test run as root starts it as an unprivileged
// user through setpriv, VORN_TEST_USER or else "vorntest" (scripts/install-wayland-deps.sh makes
// it) or else "nobody"; a test run as a user starts it as that user. Clients reach it by the
// absolute path of its socket.
#pragma once

#include <filesystem>
#include <string>

#include "Process.h"

namespace vorn::test {

struct UsableArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string str() const;  // "0, 0, 896, 768"
};

class PrivateSway {
public:
    explicit PrivateSway(int width = 1024, int height = 768);
    ~PrivateSway();
    PrivateSway(const PrivateSway&) = delete;
    PrivateSway& operator=(const PrivateSway&) = delete;

    // Why sway cannot run here ("" when it can): not installed, or no user to run it as.
    const std::string& skipReason() const { return skip_; }
    // The compositor's socket, an absolute path; "" when it did not come up.
    const std::string& display() const { return display_; }
    std::string log() const;

    // What swaymsg answers to a message of that type, with an optional command.
    std::string message(const std::string& type, const std::string& payload = "") const;
    // The first workspace's area: the output less the exclusive zones of its layer surfaces.
    UsableArea usableArea() const;

private:
    bool pickUser();
    bool waitForSockets();

    std::string skip_;
    std::string display_;
    std::string ipc_;
    std::filesystem::path runtime_;
    ChildProcess process_;
    int uid_ = -1;
    int gid_ = -1;
};

}  // namespace vorn::test
