// PulseSoundOutput against a sound server of the test's own (a PulseAudio daemon with a null
// sink, recorded from its monitor), and with no server at all.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Host/Linux/PulseSoundOutput.h"
#include "Platform/Media/PlaySound.h"
#include "Platform/Win32.h"
#include "Process.h"
#include "VORN_Sound.h"

namespace {

namespace fs = std::filesystem;
using vorn::host::PulseSoundOutput;
using vorn::host::SoundClip;

constexpr int kRate = 22050;

SoundClip tone(double seconds) {
    SoundClip clip;
    clip.source = "tone";
    clip.sampleRate = kRate;
    for (int i = 0; i < static_cast<int>(seconds * kRate); ++i) {
        clip.samples.push_back(static_cast<std::int16_t>(
            std::lround(16000 * std::sin(2 * std::numbers::pi * 440.0 * i / kRate))));
    }
    return clip;
}

std::optional<std::string> findProgram(const std::string& name) {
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
bool eventually(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Sets environment variables for a scope and puts the old values back.
class ScopedEnvironment {
public:
    void set(const std::string& key, const std::string& value) {
        const char* old = std::getenv(key.c_str());
        saved_.push_back({key, old ? std::optional<std::string>(old) : std::nullopt});
        setenv(key.c_str(), value.c_str(), 1);
    }
    ~ScopedEnvironment() {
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
    explicit PrivateSoundServer(const fs::path& folder) : folder_(folder) {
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
             "module-null-sink sink_name=vorn_null rate=22050 channels=1", "-L",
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
    std::string pactl_;
    vorn::test::ChildProcess child_;
    bool running_ = false;
    bool reaped_ = false;
    std::string failure_;
};

// The first and last loud sample of a raw recording, in frames.
std::optional<std::pair<size_t, size_t>> loudSpan(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::optional<std::pair<size_t, size_t>> span;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(int{samples[i]}) > 1000) {
            span = {span ? span->first : i, i};
        }
    }
    // Only a span with quiet after it is complete.
    if (span && samples.size() - span->second < kRate / 10) return std::nullopt;
    return span;
}

class PulseSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<PrivateSoundServer>(dir.path() / "server");
        if (!server->start()) {
            GTEST_SKIP() << server->failure();
        }
        for (const auto& [key, value] : server->clientEnvironment()) environment.set(key, value);
    }

    vorn::test::TempDir dir;
    ScopedEnvironment environment;
    std::unique_ptr<PrivateSoundServer> server;
};

TEST_F(PulseSoundTest, TheServerPlaysTheWholeClipEvenOneShorterThanItsBuffer) {
    std::optional<std::string> parec = findProgram("parec");
    if (!parec) GTEST_SKIP() << "parec is not installed";
    fs::path recording = dir.path() / "recording.raw";
    vorn::test::ChildProcess recorder = vorn::test::startProcess(
        {*parec, "--device=vorn_null.monitor", "--format=s16le", "--rate=22050", "--channels=1",
         "--raw", "--latency-msec=20", recording.string()},
        server->clientEnvironment());
    ASSERT_TRUE(eventually([&] { return server->lists("source-outputs"); }));

    PulseSoundOutput output;
    ASSERT_TRUE(output.play(tone(0.3)));
    // Played out, the stream leaves the server.
    EXPECT_TRUE(eventually([&] { return !server->lists("sink-inputs"); }));
    std::optional<std::pair<size_t, size_t>> span;
    EXPECT_TRUE(eventually([&] { return (span = loudSpan(recording)).has_value(); }))
        << "nothing loud reached the sink";
    kill(recorder.pid, SIGINT);
    vorn::test::waitProcess(recorder);
    ASSERT_TRUE(span);
    size_t frames = span->second - span->first + 1;
    EXPECT_GE(frames, static_cast<size_t>(0.28 * kRate)) << "cut short";
    EXPECT_LE(frames, static_cast<size_t>(0.3 * kRate));
}

TEST_F(PulseSoundTest, ALostServerSilencesPlayUntilOneAnswersAgain) {
    PulseSoundOutput output;
    EXPECT_TRUE(output.play(tone(0.05)));
    EXPECT_TRUE(output.play(tone(0.05))) << "a new clip replaces the one playing";
    server->stop();
    EXPECT_FALSE(output.play(tone(0.05)));
    ASSERT_TRUE(server->start()) << server->failure();
    EXPECT_TRUE(output.play(tone(0.05)));
    EXPECT_TRUE(output.play(SoundClip{})) << "an empty clip is nothing to hear";
}

TEST(PulseNoServerTest, PlayFailsAndPlaySoundReportsIt) {
    vorn::test::TempDir dir;
    ScopedEnvironment environment;
    environment.set("PULSE_SERVER", "unix:" + (dir.path() / "no-such-socket").string());
    environment.set("HOME", dir.path().string());
    auto output = std::make_shared<PulseSoundOutput>();
    EXPECT_FALSE(output->play(tone(0.05)));

    vorn::test::HeadlessSession session;
    vorn::media::resetSoundsForTests();
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.soundOutput = output}));
    EXPECT_FALSE(PlaySoundA("Missing.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(session.events("sound").size(), 1u) << "the attempt is still recorded";
}

}  // namespace

// The launcher's own start-up effect, through its shortcut in the run directory's Media folder,
// reaches the sound server.
TEST_F(PulseSoundTest, TheStartUpEffectIsHeardThroughItsShortcut) {
    std::optional<std::string> parec = findProgram("parec");
    if (!parec) GTEST_SKIP() << "parec is not installed";
    fs::copy(fs::path(VORN_BINARY_DIR) / "run" / "Media", dir.path() / "Media",
             fs::copy_options::recursive);
    vorn::test::HeadlessSession session;
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.soundOutput = std::make_shared<PulseSoundOutput>()}));
    fs::path recording = dir.path() / "startup.raw";
    vorn::test::ChildProcess recorder = vorn::test::startProcess(
        {*parec, "--device=vorn_null.monitor", "--format=s16le", "--rate=22050", "--channels=1",
         "--raw", "--latency-msec=20", recording.string()},
        server->clientEnvironment());
    ASSERT_TRUE(eventually([&] { return server->lists("source-outputs"); }));

    char name[] = "Media\\Startup.wav";
    EXPECT_NE(Sound_Play(name, nullptr), 0);
    std::optional<std::pair<size_t, size_t>> span;
    EXPECT_TRUE(eventually([&] { return (span = loudSpan(recording)).has_value(); }))
        << "the start-up sound did not reach the sink";
    kill(recorder.pid, SIGINT);
    vorn::test::waitProcess(recorder);
}
