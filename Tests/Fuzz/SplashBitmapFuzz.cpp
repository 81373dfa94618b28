// libFuzzer target for the splash screen's bitmap reader: each input becomes Media\Splash.bmp in
// a directory of the fuzzer's own and goes through Splash_LoadBitmap, whose checks stand before
// CreateDIBitmap reads the rows; a bitmap it makes is drawn once and deleted. A crash, a leak, a
// read out of bounds, a hang or an allocation beyond the run's limit is a finding. Give the
// corpus directories as absolute paths: the target changes directory before libFuzzer reads
// them.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "VORN_Splash.h"
#include "Win32.h"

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
        perror("SplashBitmapFuzz: work directory");
        abort();
    }
    g_workDir = pattern;
    atexit(RemoveWorkDir);
    std::filesystem::create_directory("Media");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* file = fopen("Media/Splash.bmp", "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        abort();
    }
    HDC hdc = CreateCompatibleDC(nullptr);
    if (HBITMAP bitmap = Splash_LoadBitmap("Media\\Splash.bmp", hdc)) {
        HGDIOBJ old = SelectObject(hdc, bitmap);
        BitBlt(hdc, 0, 0, 1, 1, hdc, 0, 0, SRCCOPY);
        SelectObject(hdc, old);
        DeleteObject(bitmap);
    }
    DeleteDC(hdc);
    return 0;
}
