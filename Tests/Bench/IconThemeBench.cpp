// The icon theme lookup and the icons it finds: 408 icons looked up across a fixture theme laid
// out as Adwaita and hicolor are (every folder read for the first lookup, then the answers
// kept), the first fill of 200 application buttons with theme icons (PNG, and SVG drawn at the
// size), and the same 408 lookups in the machine's own themes when it has Adwaita.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Shell/FileIcon.h"
#include "Platform/Shell/IconFile.h"
#include "Platform/Shell/IconTheme.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLookups = 408;
constexpr int kButtons = 200;
const std::vector<int> kUserSizes = {16, 22, 24, 32, 48, 64, 96, 256};
const std::vector<int> kHicolorSizes = {16, 22, 24, 32, 36, 48, 64, 72, 96, 128, 192, 256, 512};
const std::vector<std::string> kContexts = {"actions", "apps",      "categories", "devices",
                                            "emblems", "mimetypes", "places",     "status"};

std::vector<std::pair<std::string, std::string>> folders(const std::vector<int>& sizes) {
    std::vector<std::pair<std::string, std::string>> dirs;
    for (int size : sizes) {
        for (const std::string& context : kContexts) {
            std::string side = std::to_string(size);
            dirs.push_back({side + "x" + side + "/" + context, "Size=" + side + "\nType=Fixed\n"});
        }
    }
    for (const std::string& context : kContexts) {
        dirs.push_back(
            {"scalable/" + context, "Size=128\nMinSize=8\nMaxSize=512\nType=Scalable\n"});
    }
    return dirs;
}

// A user theme of generic icons inheriting hicolor, which holds the applications' own: half of
// the names looked up are applications' (in hicolor at three sizes), half generic ones (in the
// user's theme). Every button's entry names an icon of its own.
class IconDesktop {
public:
    explicit IconDesktop(bool svg = false) {
        desktop_.themeIndex("Adwaita", folders(kUserSizes), "hicolor");
        desktop_.themeIndex("hicolor", folders(kHicolorSizes));
        desktop_.chooseTheme("Adwaita");
        fs::path icons = desktop_.share() / "icons";
        for (int i = 0; i < kLookups / 2; ++i) {
            std::string app = "app" + std::to_string(i);
            for (int size : {16, 48}) {
                desktop_.png(icons / "hicolor" / (side(size) + "/apps") / (app + ".png"), size,
                             0x204080u + i);
            }
            if (svg) {
                desktop_.svg(icons / "hicolor/scalable/apps" / (app + ".svg"), 0x204080u + i,
                             0x802040u);
            } else {
                desktop_.png(icons / "hicolor/32x32/apps" / (app + ".png"), 32, 0x204080u + i);
            }
            std::string generic = "generic-" + kContexts[i % kContexts.size()] + std::to_string(i);
            for (int size : {16, 24, 32, 48}) {
                desktop_.png(icons / "Adwaita" /
                                 (side(size) + "/" + kContexts[i % kContexts.size()]) /
                                 (generic + ".png"),
                             size, 0x808080u);
            }
            names_.push_back(app);
            names_.push_back(generic);
        }
        for (int b = 0; b < kButtons; ++b) {
            entries_.push_back(
                desktop_.write(dir_.path() / "apps" / ("app" + std::to_string(b) + ".desktop"),
                               "[Desktop Entry]\nType=Application\nName=App\nExec=true\nIcon=app" +
                                   std::to_string(b) + "\n"));
        }
    }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<std::string>& entries() const { return entries_; }

private:
    static std::string side(int size) { return std::to_string(size) + "x" + std::to_string(size); }

    vorn::test::TempDir dir_;
    vorn::test::HeadlessSession session_;
    vorn::test::ShellDesktop desktop_{dir_.path() / "desktop"};
    std::vector<std::string> names_;
    std::vector<std::string> entries_;
};

void lookUpAll(const std::vector<std::string>& names, const std::string& theme,
               const vorn::shell::IconSearchPath& path) {
    for (const std::string& name : names) {
        vorn::shell::IconQuery query{
            .name = name, .fallbacks = {"application-x-executable"}, .size = 32};
        benchmark::DoNotOptimize(vorn::shell::findIcon(query, theme, path));
    }
}

// Resident memory in kilobytes, from /proc/self/status.
double residentKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

// The first SVG of the process: librsvg and what it draws in are opened for it. Run alone
// (--benchmark_filter=FirstSvg) to see the opening; once opened, only the drawing is left.
void BM_FirstSvgOfTheProcess(benchmark::State& state) {
    vorn::test::TempDir dir;
    vorn::test::ShellDesktop desktop{dir.path()};
    std::string svg = desktop.svg(dir.path() / "first.svg", 0xFF0000, 0x0000FF);
    double before = residentKb();
    for (auto _ : state) {
        HICON icon = vorn::shell::loadIconFile(svg, 32);
        if (icon == nullptr) state.SkipWithError("the SVG was not drawn");
        DestroyIcon(icon);
    }
    state.counters["resident_kb_added"] = residentKb() - before;
}
BENCHMARK(BM_FirstSvgOfTheProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_IconLookupFirst(benchmark::State& state) {
    IconDesktop desktop;
    vorn::shell::IconSearchPath path = vorn::shell::iconSearchPath();
    for (auto _ : state) {
        vorn::shell::forgetIconThemes();
        lookUpAll(desktop.names(), "Adwaita", path);
    }
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_IconLookupFirst)->Unit(benchmark::kMillisecond);

void BM_IconLookupCached(benchmark::State& state) {
    IconDesktop desktop;
    vorn::shell::IconSearchPath path = vorn::shell::iconSearchPath();
    lookUpAll(desktop.names(), "Adwaita", path);
    for (auto _ : state) lookUpAll(desktop.names(), "Adwaita", path);
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_IconLookupCached)->Unit(benchmark::kMicrosecond);

// What a rebuild of the application box pays for 200 buttons on a fresh start: the shell's
// icon of each entry (theme read, lookup, picture read at the size) added to an image list.
void fillButtons(benchmark::State& state, bool svg) {
    IconDesktop desktop(svg);
    for (auto _ : state) {
        vorn::shell::forgetFileIcons();
        HIMAGELIST list = ImageList_Create(32, 32, ILC_MASK, kButtons, 0);
        for (const std::string& entry : desktop.entries()) {
            SHFILEINFOA info{};
            SHGetFileInfoA(entry.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON);
            ImageList_ReplaceIcon(list, -1, info.hIcon);
            DestroyIcon(info.hIcon);
        }
        if (ImageList_GetImageCount(list) != kButtons) state.SkipWithError("an icon is missing");
        ImageList_Destroy(list);
    }
    state.SetItemsProcessed(state.iterations() * kButtons);
}

void BM_FirstFillOf200ButtonsPng(benchmark::State& state) {
    fillButtons(state, false);
}
BENCHMARK(BM_FirstFillOf200ButtonsPng)->Unit(benchmark::kMillisecond);

void BM_FirstFillOf200ButtonsSvg(benchmark::State& state) {
    fillButtons(state, true);
}
BENCHMARK(BM_FirstFillOf200ButtonsSvg)->Unit(benchmark::kMillisecond);

// The machine's own themes (Adwaita over hicolor in /usr/share/icons): the first 408 names of
// Adwaita's folders, as the user's theme is read for the first time.
std::vector<std::string> systemNames() {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator("/usr/share/icons/Adwaita", error)) {
        if (names.size() == static_cast<size_t>(kLookups)) break;
        if (entry.path().extension() == ".png" || entry.path().extension() == ".svg") {
            names.push_back(entry.path().stem().string());
        }
    }
    return names;
}

void BM_SystemThemeLookupFirst(benchmark::State& state) {
    std::vector<std::string> names = systemNames();
    if (names.size() < static_cast<size_t>(kLookups)) {
        state.SkipWithError("no Adwaita theme in /usr/share/icons");
        return;
    }
    vorn::test::ScopedEnvironment system{{"XDG_DATA_DIRS", "/usr/local/share:/usr/share"},
                                         {"XDG_DATA_HOME", "/nonexistent"}};
    vorn::shell::IconSearchPath path = vorn::shell::iconSearchPath();
    double before = residentKb();
    for (auto _ : state) {
        vorn::shell::forgetIconThemes();
        lookUpAll(names, "Adwaita", path);
    }
    // What the index of the machine's themes holds, when run alone with --benchmark_filter
    // (afterwards the memory of an earlier run is used again).
    state.counters["resident_kb_added"] = residentKb() - before;
    vorn::shell::forgetIconThemes();
    state.SetItemsProcessed(state.iterations() * kLookups);
}
BENCHMARK(BM_SystemThemeLookupFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SystemThemeLookupFirst)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first fill of 200 buttons from the machine's own themes: entries naming 200 of Adwaita's
// 32-pixel icons, every folder of Adwaita and hicolor read for the first.
void BM_SystemThemeFirstFillOf200Buttons(benchmark::State& state) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry :
         fs::recursive_directory_iterator("/usr/share/icons/Adwaita/32x32", error)) {
        if (entry.path().extension() == ".png") names.push_back(entry.path().stem().string());
        if (names.size() == static_cast<size_t>(kButtons)) break;
    }
    if (names.size() < static_cast<size_t>(kButtons)) {
        state.SkipWithError("no Adwaita theme in /usr/share/icons");
        return;
    }
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    vorn::test::ShellDesktop desktop{dir.path()};
    vorn::test::ScopedEnvironment system{{"XDG_DATA_DIRS", "/usr/local/share:/usr/share"}};
    desktop.chooseTheme("Adwaita");
    std::vector<std::string> entries;
    for (const std::string& name : names) {
        entries.push_back(desktop.write(dir.path() / "apps" / (name + ".desktop"),
                                        "[Desktop Entry]\nType=Application\nName=App\n"
                                        "Exec=true\nIcon=" +
                                            name + "\n"));
    }
    for (auto _ : state) {
        vorn::shell::forgetFileIcons();
        HIMAGELIST list = ImageList_Create(32, 32, ILC_MASK, kButtons, 0);
        for (const std::string& entry : entries) {
            SHFILEINFOA info{};
            SHGetFileInfoA(entry.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON);
            ImageList_ReplaceIcon(list, -1, info.hIcon);
            DestroyIcon(info.hIcon);
        }
        if (ImageList_GetImageCount(list) != kButtons) state.SkipWithError("an icon is missing");
        ImageList_Destroy(list);
    }
    vorn::shell::forgetFileIcons();
    state.SetItemsProcessed(state.iterations() * kButtons);
}
BENCHMARK(BM_SystemThemeFirstFillOf200Buttons)->Unit(benchmark::kMillisecond);

}  // namespace
