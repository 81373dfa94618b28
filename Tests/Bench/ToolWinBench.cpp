// The toolbar's hot paths: one layout pass (which runs at every pointer move while the outer
// border is dragged) and the slide (steps per second of hide and unhide).
#include <benchmark/benchmark.h>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Platform/Win32.h"
#include "VORN_Data.h"
#include "VORN_Main.h"
#include "VORN_ToolWin.h"

namespace {

// A docked toolbar on a fresh headless desktop, in a directory of its own.
class Toolbar {
public:
    explicit Toolbar(std::uint32_t barFlags) {
        vorn::datafile::DataFile file;
        file.header.barFlags = barFlags;
        file.header.barArea = {0.8f, 0.0f, 0.2f, 1.0f};
        file.write(dir_.path() / "VORNData.Cfg");
        g_hInst = reinterpret_cast<HINSTANCE>(0x400000);
        Data_Init();
        Data_Load();
        ToolWin_Init(nullptr, SW_SHOWDEFAULT);
        ToolWin_Dock();
        ToolWin_Show(SW_SHOWDEFAULT);
    }
    ~Toolbar() { Data_Free(); }

private:
    vorn::test::TempDir dir_;
    vorn::test::HeadlessSession session_;
};

void BM_ToolWinLayout(benchmark::State& state) {
    Toolbar toolbar(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ToolWin_Layout());
    }
}
BENCHMARK(BM_ToolWinLayout);

// Each step of the slide moves the window once and advances the headless clock by a frame.
void BM_ToolWinSlide(benchmark::State& state) {
    Toolbar toolbar(vorn::datafile::kAutoHide);
    std::int64_t steps = 0;
    for (auto _ : state) {
        DWORD start = GetTickCount();
        ToolWin_Hide();
        ToolWin_Unhide();
        steps += static_cast<std::int64_t>((GetTickCount() - start) / 16);
    }
    state.SetItemsProcessed(steps);
    state.counters["steps"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ToolWinSlide);

}  // namespace
