// Data_Load on a large configuration, 200 categories of 200 buttons, beside a plain fread of
// the same file into a buffer, which is what the bytes alone cost.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "VORN_Data.h"

namespace {

namespace df = vorn::datafile;

df::DataFile LargeConfiguration() {
    df::DataFile file;
    for (int c = 0; c < 200; ++c) {
        df::Category category{"Category " + std::to_string(c), "/usr/share/applications/"};
        for (int b = 0; b < 200; ++b) {
            category.buttons.push_back({b % 3 == 0 ? "org.gnome." : "",
                                        "Application " + std::to_string(c * 200 + b), ".desktop"});
        }
        file.categories.push_back(std::move(category));
    }
    for (int g = 0; g < 8; ++g) {
        file.globals.push_back({"/usr/bin/", "tool-" + std::to_string(g), ""});
    }
    return file;
}

// The file, written once into a directory of its own that is the current directory.
struct LargeFile {
    vorn::test::TempDir dir;
    std::string bytes = LargeConfiguration().bytes();
    LargeFile() { dir.write("VORNData.Cfg", bytes); }
};

const LargeFile& Large() {
    static const LargeFile file;
    return file;
}

void BM_DataLoad(benchmark::State& state) {
    const LargeFile& file = Large();
    vorn::test::HeadlessSession session;
    for (auto _ : state) {
        if (Data_Load() != 1) {
            state.SkipWithError("Data_Load failed");
            break;
        }
    }
    Data_Free();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}
BENCHMARK(BM_DataLoad)->Unit(benchmark::kMillisecond);

void BM_PlainRead(benchmark::State& state) {
    const LargeFile& file = Large();
    std::vector<char> buffer(file.bytes.size());
    for (auto _ : state) {
        FILE* stream = fopen("VORNData.Cfg", "rb");
        size_t got = fread(buffer.data(), 1, buffer.size(), stream);
        fclose(stream);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.bytes.size()));
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
