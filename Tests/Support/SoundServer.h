// A PulseAudio daemon of a test's own, with a null sink whose monitor a recorder reads, and the
// small helpers that tests of sound need: waiting for an outside process, finding a program,
// setting the environment for a scope.
#pragma once

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Process.h"

namespace vorn::test {

namespace fs = std::filesystem;

inline std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        fs::path candidate = fs::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// Waits for something an outside process does, with a bound so that a broken daemon fails the
// test instead of hanging it.
inline bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Sets environment variables for a scope and puts the old values back.
class EnvironmentScope {
public:
    void set(const std::string& key, const std::string& value) {
        const char* old = std::getenv(key.c_str());
        saved_.push_back({key, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(key.c_str(), value.c_str(), 1);
    }
    ~EnvironmentScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                unsetenv(it->first.c_str());
            }
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A PulseAudio daemon in a folder of its own: its home, runtime folder and socket are there, so
// the user's session never sees it, nor it the user's. Its one sink is a null sink at the
// tone's rate, so the monitor records exactly what was played.
class PrivateSoundServer {
public:
    // A null sink at the rate and channels given (the test's tone: 22050 Hz, one channel).
    explicit PrivateSoundServer(const fs::path& folder, int rate = 22050, int channels = 1)
        : folder_(folder), rate_(rate), channels_(channels) {
        fs::create_directories(folder_ / "home");
        fs::create_directories(folder_ / "run");
    }
    ~PrivateSoundServer() { stop(); }

    std::string address() const { return "unix:" + (folder_ / "run" / "socket").string(); }
    const std::string& failure() const { return failure_; }

    // The settings that point a client at this server and keep its files in the folder.
    std::vector<std::pair<std::string, std::string>> clientEnvironment() const {
        return {{"PULSE_SERVER", address()},
                {"HOME", (folder_ / "home").string()},
                {"XDG_CONFIG_HOME", (folder_ / "home" / ".config").string()},
                {"XDG_RUNTIME_DIR", (folder_ / "run").string()},
                {"PULSE_RUNTIME_PATH", (folder_ / "run" / "pulse").string()}};
    }

    bool start() {
        std::optional<std::string> daemon = findProgram("pulseaudio");
        pactl_ = findProgram("pactl").value_or("");
        if (!daemon || pactl_.empty()) {
            failure_ = "pulseaudio and pactl are not installed";
            return false;
        }
        // -n: none of the user's configuration; as root the daemon warns but runs as a user
        // daemon, which is what is wanted here.
        child_ = vorn::test::startProcess(
            {*daemon, "-n", "--daemonize=no", "--use-pid-file=no", "--exit-idle-time=-1",
             "--log-target=file:" + (folder_ / "log").string(), "-L",
             "module-null-sink sink_name=vorn_null rate=" + std::to_string(rate_) +
                 " channels=" + std::to_string(channels_),
             "-L",
             "module-native-protocol-unix auth-anonymous=1 socket=" +
                 (folder_ / "run" / "socket").string()},
            clientEnvironment());
        running_ = true;
        reaped_ = false;
        bool up = eventually([this] { return exited() || pactl({"info"}).exitCode == 0; });
        if (!up || exited()) {
            std::ifstream log(folder_ / "log");
            failure_ = "the sound server did not start: " +
                       std::string(std::istreambuf_iterator<char>(log), {});
            stop();
            return false;
        }
        return true;
    }

    void stop() {
        if (!running_) return;
        running_ = false;
        if (!reaped_) kill(child_.pid, SIGTERM);
        vorn::test::waitProcess(child_);
    }

    vorn::test::ProcessResult pactl(const std::vector<std::string>& args) const {
        std::vector<std::string> argv{pactl_};
        argv.insert(argv.end(), args.begin(), args.end());
        return vorn::test::runProcess(argv, clientEnvironment());
    }

    // What `pactl list short WHAT` lists, one line an entry.
    bool lists(const std::string& what) const {
        return !pactl({"list", "short", what}).output.empty();
    }

private:
    bool exited() {
        reaped_ = reaped_ || waitpid(child_.pid, nullptr, WNOHANG) == child_.pid;
        return reaped_;
    }

    fs::path folder_;
    int rate_;
    int channels_;
    std::string pactl_;
    vorn::test::ChildProcess child_;
    bool running_ = false;
    bool reaped_ = false;
    std::string failure_;
};

}  // namespace vorn::test
