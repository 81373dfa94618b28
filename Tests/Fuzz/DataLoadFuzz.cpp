// libFuzzer target for the data file loader: each input becomes VORNData.Cfg in a directory of
// the fuzzer's own and is loaded and released. A crash, a leak, a hang or an allocation beyond
// the run's limit is a finding. Give the corpus directories as absolute paths: the target
// changes directory before libFuzzer reads them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "VORN_Data.h"

namespace {

std::string g_workDir;

void RemoveWorkDir() {
    std::error_code ignored;
    std::filesystem::remove_all(g_workDir, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Memory-backed when the system has it: every input is written to disk and read back.
    std::string pattern =
        std::filesystem::is_directory("/dev/shm")
            ? "/dev/shm/vorn-fuzz-XXXXXX"
            : (std::filesystem::temp_directory_path() / "vorn-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr || chdir(pattern.c_str()) != 0) {
        perror("DataLoadFuzz: work directory");
        abort();
    }
    g_workDir = pattern;
    atexit(RemoveWorkDir);
    Data_Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen("VORNData.Cfg", "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        abort();
    }
    Data_Load();
    Data_Free();
    return 0;
}
