// libFuzzer target for the phone book reader: each input becomes PhoneList.cfg in a directory of
// the fuzzer's own and is read into a book and released. A crash, a leak, a hang or an
// allocation beyond the run's limit is a finding, and so is an entry whose texts are not
// terminated. Give the corpus directories as absolute paths: the target changes directory
// before libFuzzer reads them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "VORN_PHTool.h"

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
        perror("PhoneBookFuzz: work directory");
        abort();
    }
    g_workDir = pattern;
    atexit(RemoveWorkDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen("PhoneList.cfg", "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        abort();
    }
    PhoneEntry* book = nullptr;
    DWORD count = PHTool_LoadBook(&book);
    // No entry can be smaller than its two lengths and two zero bytes.
    if (count > size / 10 || (count != 0) != (book != nullptr)) abort();
    for (DWORD i = 0; i < count; ++i) {
        if (strlen(book[i].name) >= size || strlen(book[i].number) >= size) abort();
    }
    PHTool_FreeBook(book, count);
    return 0;
}
