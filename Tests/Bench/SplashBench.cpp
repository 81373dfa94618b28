// What the splash screen costs the start-up: Splash_Show with the build's own bitmap and clip
// (the window, the bitmap read and painted, the clip read, parsed and its first frame shown) and
// Splash_Close; and the same with neither file, the start-up's floor. Headless, so the figures
// are the layer's and the module's own work without a display's round trips.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "Harness.h"
#include "Platform/Host/Host.h"
#include "Platform/Win32.h"
#include "SplashMedia.h"
#include "VORN_Splash.h"

namespace {

HINSTANCE const kInstance = reinterpret_cast<HINSTANCE>(0x400000);

void BM_SplashShowAndClose(benchmark::State& state) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    vorn::test::writeSplashMedia(dir.path());
    InitCommonControls();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Splash_Show(kInstance));
        Splash_Close();
    }
}
BENCHMARK(BM_SplashShowAndClose)->Unit(benchmark::kMicrosecond);

// Without a clip: the window and the bitmap only.
void BM_SplashWithoutClip(benchmark::State& state) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    vorn::test::writeSplashMedia(dir.path());
    std::filesystem::remove(dir.path() / "Media/Splash.avi");
    InitCommonControls();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Splash_Show(kInstance));
        Splash_Close();
    }
}
BENCHMARK(BM_SplashWithoutClip)->Unit(benchmark::kMicrosecond);

// While the start-up goes on: the layer passes its doors and, every eighth of a second of the
// clock, shows the next frame.
void BM_SplashFrame(benchmark::State& state) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    vorn::test::writeSplashMedia(dir.path());
    InitCommonControls();
    Splash_Show(kInstance);
    HWND splash = FindWindowA("SplashClass", nullptr);
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i) vorn::host::current().frameElapsed();
        SendMessageA(splash, WM_NULL, 0, 0);
    }
    Splash_Close();
}
BENCHMARK(BM_SplashFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
