// The Recent folder made from the desktop's recently-used.xbel, which every creation of the
// document history pays for: a record of 1000 documents, synced into an empty folder (the first
// time) and into one that is already right (every time after), and the history's own search.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Bookmarks.h"
#include "Harness.h"
#include "Platform/Kernel/DosPath.h"
#include "Platform/Kernel/WindowsDirectory.h"
#include "Platform/Shell/RecentFolder.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

constexpr int kDocuments = 1000;

class RecentRecord {
public:
    RecentRecord() {
        std::vector<vorn::test::Bookmark> bookmarks;
        for (int i = 0; i < kDocuments; ++i) {
            std::string path = desktop_.write(
                dir_.path() / "docs" / ("document " + std::to_string(i) + ".txt"), "text\n");
            bookmarks.push_back({.uri = vorn::test::fileUri(path),
                                 .mimeType = "text/plain",
                                 .visited = 1000000000 + i * 60});
        }
        vorn::test::writeBookmarks((dir_.path() / "home/.local/share/recently-used.xbel").string(),
                                   bookmarks);
        recent_ = *vorn::kernel::recentFolder();
    }
    const std::string& recent() const { return recent_; }

private:
    vorn::test::TempDir dir_;
    vorn::test::ShellDesktop desktop_{dir_.path()};
    std::string recent_;
};

void BM_RecentSyncIntoEmptyFolder(benchmark::State& state) {
    RecentRecord record;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(record.recent());
        state.ResumeTiming();
        vorn::shell::refreshIfRecentFolder(record.recent());
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_RecentSyncIntoEmptyFolder)->Unit(benchmark::kMillisecond);

void BM_RecentSyncAlreadyCurrent(benchmark::State& state) {
    RecentRecord record;
    vorn::shell::refreshIfRecentFolder(record.recent());
    for (auto _ : state) {
        vorn::shell::refreshIfRecentFolder(record.recent());
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_RecentSyncAlreadyCurrent)->Unit(benchmark::kMillisecond);

// What DHTool_Scan pays: the sync and the search of every shortcut.
void BM_RecentSearchAsTheHistoryDoes(benchmark::State& state) {
    RecentRecord record;
    std::string pattern = vorn::kernel::dosPathOf(record.recent()) + "\\*.lnk";
    for (auto _ : state) {
        WIN32_FIND_DATAA found{};
        HANDLE find = FindFirstFileA(pattern.c_str(), &found);
        int count = find != INVALID_HANDLE_VALUE ? 1 : 0;
        while (FindNextFileA(find, &found)) ++count;
        FindClose(find);
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_RecentSearchAsTheHistoryDoes)->Unit(benchmark::kMillisecond);

}  // namespace
