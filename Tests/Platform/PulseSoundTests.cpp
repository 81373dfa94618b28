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
#include "SoundServer.h"
#include "VORN_Sound.h"

namespace {

namespace fs = std::filesystem;
using vorn::host::PulseSoundOutput;
using vorn::host::SoundClip;
using vorn::test::EnvironmentScope;
using vorn::test::eventually;
using vorn::test::findProgram;
using vorn::test::PrivateSoundServer;

constexpr int kRate = 22050;

// A 440 Hz tone whose peak of 16000 lies far above the level of 1000 that loudSpan counts as loud.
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

// The first and last loud sample of a raw recording, in frames.
std::optional<std::pair<size_t, size_t>> loudSpan(const fs::path& raw) {
    std::ifstream in(raw, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // The recorder may still be writing, so the byte count can be odd; the division drops the half
    // sample.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::optional<std::pair<size_t, size_t>> span;
    for (size_t i = 0; i < samples.size(); ++i) {
        // The first loud index is kept once found, while the second moves on to the latest one.
        if (std::abs(int{samples[i]}) > 1000) {
            span = {span ? span->first : i, i};
        }
    }
    // Only a span with quiet after it is complete.
    if (span && samples.size() - span->second < kRate / 10) return std::nullopt;
    // Empty when nothing loud was recorded, and also while fewer than 2205 samples, 100 ms, follow
    // the last loud one, so callers can poll until the sound is over.
    return span;
}

class PulseSoundTest : public ::testing::Test {
protected:
    // Each test gets its own server and skips if it cannot start. The environment is set here,
    // before a test creates its PulseSoundOutput, so that the client finds this server and not the
    // user's.
    void SetUp() override {
        server = std::make_unique<PrivateSoundServer>(dir.path() / "server");
        if (!server->start()) {
            GTEST_SKIP() << server->failure();
        }
        for (const auto& [key, value] : server->clientEnvironment()) environment.set(key, value);
    }

    // Members are destroyed in reverse order: the server goes first, then the environment scope,
    // and the directory that holds the server's files last.
    vorn::test::TempDir dir;
    EnvironmentScope environment;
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
    // Playing waits until the server lists the recording stream; a clip started earlier could lose
    // its beginning.
    ASSERT_TRUE(eventually([&] { return server->lists("source-outputs"); }));

    PulseSoundOutput output;
    ASSERT_TRUE(output.play(tone(0.3)));
    // Played out, the stream leaves the server.
    EXPECT_TRUE(eventually([&] { return !server->lists("sink-inputs"); }));
    std::optional<std::pair<size_t, size_t>> span;
    // An EXPECT, so that a failure still reaches the lines that stop the recorder; the ASSERT on
    // span comes only after them.
    EXPECT_TRUE(eventually([&] { return (span = loudSpan(recording)).has_value(); }))
        << "nothing loud reached the sink";
    kill(recorder.pid, SIGINT);
    vorn::test::waitProcess(recorder);
    ASSERT_TRUE(span);
    size_t frames = span->second - span->first + 1;
    // At 22050 Hz the bounds are 6174 and about 6615 frames. The lower one leaves room because the
    // sine starts and ends near zero, below the loud level, and so the span is a little shorter
    // than the clip.
    EXPECT_GE(frames, static_cast<size_t>(0.28 * kRate)) << "cut short";
    EXPECT_LE(frames, static_cast<size_t>(0.3 * kRate));
}

TEST_F(PulseSoundTest, ALostServerSilencesPlayUntilOneAnswersAgain) {
    // The same object is used before, during and after the server's absence, so it has to notice
    // the loss and connect again by itself.
    PulseSoundOutput output;
    EXPECT_TRUE(output.play(tone(0.05)));
    EXPECT_TRUE(output.play(tone(0.05))) << "a new clip replaces the one playing";
    server->stop();
    // The failure must be reported by play itself, since PlaySoundA passes that result on to its
    // caller.
    EXPECT_FALSE(output.play(tone(0.05)));
    ASSERT_TRUE(server->start()) << server->failure();
    EXPECT_TRUE(output.play(tone(0.05)));
    EXPECT_TRUE(output.play(SoundClip{})) << "an empty clip is nothing to hear";
}

TEST(PulseNoServerTest, PlayFailsAndPlaySoundReportsIt) {
    vorn::test::TempDir dir;
    EnvironmentScope environment;
    // A socket path inside the fresh test directory, where nothing listens, so that a server
    // running on the machine is not used.
    environment.set("PULSE_SERVER", "unix:" + (dir.path() / "no-such-socket").string());
    // Keeps the user's own PulseAudio settings out of the test.
    environment.set("HOME", dir.path().string());
    auto output = std::make_shared<PulseSoundOutput>();
    EXPECT_FALSE(output->play(tone(0.05)));

    vorn::test::HeadlessSession session;
    vorn::media::resetSoundsForTests();
    // Installed after the session is created, so that this host with the failing output is the one
    // PlaySoundA uses.
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
        vorn::host::HeadlessOptions{.soundOutput = output}));
    // A missing file would normally succeed with the default sound; here that sound cannot be
    // played either, so the call returns FALSE.
    EXPECT_FALSE(PlaySoundA("Missing.wav", nullptr, SND_FILENAME | SND_ASYNC));
    EXPECT_EQ(session.events("sound").size(), 1u) << "the attempt is still recorded";
}

}  // namespace

// The launcher's own start-up effect, through its shortcut in the run directory's Media folder,
// reaches the sound server.
TEST_F(PulseSoundTest, TheStartUpEffectIsHeardThroughItsShortcut) {
    std::optional<std::string> parec = findProgram("parec");
    if (!parec) GTEST_SKIP() << "parec is not installed";
    // Works on a copy of the built Media folder, so that the relative name below is found in the
    // test directory.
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
    // As in the clip test, the recorder must be connected before the sound starts.
    ASSERT_TRUE(eventually([&] { return server->lists("source-outputs"); }));

    char name[] = "Media\\Startup.wav";
    // Goes through the launcher's own sound call instead of the output class, so name lookup,
    // decoding and the server are covered together; nonzero means it was played.
    EXPECT_NE(Sound_Play(name, nullptr), 0);
    std::optional<std::pair<size_t, size_t>> span;
    EXPECT_TRUE(eventually([&] { return (span = loudSpan(recording)).has_value(); }))
        << "the start-up sound did not reach the sink";
    // The recorder is stopped and waited for before the fixture shuts down the server and removes
    // the directory it writes to.
    kill(recorder.pid, SIGINT);
    vorn::test::waitProcess(recorder);
}
