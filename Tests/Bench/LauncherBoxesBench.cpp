// The icon cache rebuild of the application box (50 categories of 50 buttons, each a desktop
// entry whose icon is found in an icon theme) and a category switch, which must cost no shell
// call.
#include <benchmark/benchmark.h>

#include <string>

#include "DataFileWriter.h"
#include "Harness.h"
#include "ShellTestDesktop.h"
#include "VORN_AppButton.h"
#include "VORN_Button.h"
#include "VORN_CategoryButton.h"
#include "VORN_Data.h"
#include "VORN_GlobalButton.h"
#include "VORN_Main.h"
#include "VORN_ToolBox.h"
#include "VORN_ToolWin.h"

namespace {

// Measures the application box over a launcher filled from a generated data file. The Launcher
// fixture writes the entries, icons and data file, then brings the modules up, all before a
// benchmark's loop starts, so the timings hold only the rebuild or the switch. Its destructor
// takes the modules down in the reverse order.
constexpr int kCategories = 50;
constexpr int kButtons = 50;

class Launcher {
public:
    Launcher() {
        desktop_.theme("hicolor", {16, 32});
        std::string program = desktop_.program(dir_.path() / "bin" / "app");
        std::filesystem::path apps = dir_.path() / "apps";
        vorn::datafile::DataFile file;
        for (int c = 0; c < kCategories; ++c) {
            vorn::datafile::Category category{.name = "Category " + std::to_string(c),
                                              .folder = apps.string() + "/"};
            for (int b = 0; b < kButtons; ++b) {
                // Numbered across categories so that no two entries share a file: category 2,
                // button 3 gives app103. The icon name uses b alone, so the 2500 entries share 50
                // icons.
                std::string name = "app" + std::to_string(c * kButtons + b);
                desktop_.write(apps / (name + ".desktop"),
                               "[Desktop Entry]\nType=Application\nName=" + name + "\nIcon=icon" +
                                   std::to_string(b) + "\nExec=" + program + "\n");
                category.buttons.push_back({.name = name, .suffix = ".desktop"});
            }
            file.categories.push_back(category);
        }
        for (int b = 0; b < kButtons; ++b) {
            desktop_.themeIcon("hicolor", 32, "icon" + std::to_string(b), 0xFF204080u + b);
        }
        file.write(dir_.path() / "VORNData.Cfg");
        g_hInst = reinterpret_cast<HINSTANCE>(0x400000);
        Data_Init();
        ToolWin_Init(nullptr, SW_SHOWDEFAULT);
        Button_Init(g_hInst);
        CategoryButton_Init();
        AppButton_Init();
        GlobalButton_Init();
        ToolBox_Create();
        Main_Reload(1);
    }
    ~Launcher() {
        ToolBox_Cleanup();
        GlobalButton_Cleanup();
        AppButton_Cleanup();
        CategoryButton_Cleanup();
        Button_DestroyAll();
        ToolWin_Cleanup();
        Data_Free();
    }

private:
    // Declaration order matters: desktop_ is built from dir_'s path, and all three members outlive
    // the cleanup calls in the destructor's body.
    vorn::test::TempDir dir_;
    vorn::test::HeadlessSession session_;
    vorn::test::ShellDesktop desktop_{dir_.path() / "desktop"};
};

void BM_AppIconCacheRebuild(benchmark::State& state) {
    Launcher launcher;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AppButton_Rebuild());
    }
    state.SetItemsProcessed(state.iterations() * kCategories * kButtons);
}
BENCHMARK(BM_AppIconCacheRebuild)->Unit(benchmark::kMillisecond);

void BM_CategorySwitch(benchmark::State& state) {
    Launcher launcher;
    DWORD next = 1;
    for (auto _ : state) {
        CategoryButton_Select(next);
        // Runs 1, 2, up to 49, then 0 again, so that no selection repeats the one before it and
        // each pass is a real switch.
        next = (next + 1) % kCategories;
    }
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMicrosecond);

}  // namespace
