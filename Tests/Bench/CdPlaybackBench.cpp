// What playing a CD costs the launcher: a disc image played through the drive's worker (the
// paranoia reader and the stream to the sound server) for some seconds, and the processor time
// the process spent meanwhile as a share of one core. The window thread only waits, so the
// share is the worker's and libpulse's thread's. Needs pulseaudio; skipped without it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <thread>

#include "Harness.h"
#include "Platform/Host/Linux/CdioDevice.h"
#include "Platform/Host/Linux/LinuxCdDrive.h"
#include "Platform/Host/Linux/PulsePcmStream.h"
#include "SoundServer.h"

namespace {

using namespace vorn::host;

double seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A disc of one track of noise-like music (two tones), long enough for the measure.
std::string writeImage(const std::filesystem::path& folder, int length) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < length * kCdSampleRate; ++i) {
        double t = static_cast<double>(i) / kCdSampleRate;
        auto value = static_cast<std::int16_t>(
            std::lround(8000 * (std::sin(2 * std::numbers::pi * 440 * t) +
                                std::sin(2 * std::numbers::pi * 660 * t))));
        samples.push_back(value);
        samples.push_back(static_cast<std::int16_t>(-value));
    }
    std::ofstream(folder / "bench.bin", std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * 2));
    std::string cue = (folder / "bench.cue").string();
    std::ofstream(cue) << "FILE \"bench.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
    return cue;
}

void BM_CdPlaybackCpuShare(benchmark::State& state) {
    vorn::test::TempDir dir;
    vorn::test::PrivateSoundServer server(dir.path() / "server", kCdSampleRate, kCdChannels);
    if (!server.start()) {
        state.SkipWithError(server.failure().c_str());
        return;
    }
    vorn::test::EnvironmentScope environment;
    for (const auto& [key, value] : server.clientEnvironment()) environment.set(key, value);
    const int playSeconds = static_cast<int>(state.range(0));
    std::string cue = writeImage(dir.path(), playSeconds + 5);
    LinuxCdDrive drive(
        LinuxCdDriveParts{.probe = [&] { return std::vector<std::string>{cue}; },
                          .open =
                              [](const std::string& image, CdClaim& outcome) {
                                  outcome = CdClaim::Granted;
                                  return openCdioImage(image);
                              },
                          .makeSink = [] { return std::make_unique<PulsePcmStream>(); }});
    drive.claim();
    while (!drive.state().disc) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    double share = 0;
    double behind = 0;
    for (auto _ : state) {
        double start = seconds(CLOCK_MONOTONIC);
        drive.play(0, drive.state().disc->end());
        // The first second fills the server's buffer; the measure is of steady playing.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        double cpu0 = seconds(CLOCK_PROCESS_CPUTIME_ID), wall0 = seconds(CLOCK_MONOTONIC);
        std::this_thread::sleep_for(std::chrono::seconds(playSeconds));
        double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        double wall = seconds(CLOCK_MONOTONIC) - wall0;
        share = 100.0 * cpu / wall;
        // How far the position heard lags the time played: the output's latency.
        behind = (seconds(CLOCK_MONOTONIC) - start) * 1000 - drive.state().position * 1000.0 / 75;
        drive.stop();
    }
    state.counters["cpu_percent"] = share;
    state.counters["heard_behind_ms"] = behind;
    drive.release();
}
BENCHMARK(BM_CdPlaybackCpuShare)->Arg(5)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
