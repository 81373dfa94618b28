// LoadLibraryA, GetProcAddress and FreeLibrary over the table of the layer's own libraries.
// A name is matched as Windows finds a library in its system folder: without letter case, with
// ".DLL" added when the name has no extension. A name with a folder in it would be a file to
// load, and the layer loads no files. Each library's handle is fixed; it stays valid while the
// library's load count is above 0.
#include "Libraries.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <string>

#include "../Api/Tapi.h"
#include "../Api/User.h"
#include "../Tapi/AssistedTelephony.h"

namespace vorn::kernel {

namespace {

// A function of any type as GetProcAddress hands it out; void (*)() converts without warning.
template <typename Function>
FARPROC asProc(Function* function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

const LibraryExport kTapiExports[] = {
    {"tapiRequestMakeCallA", asProc(&tapiRequestMakeCallA)},
};

const Library kLibraries[] = {
    {"TAPI32.DLL", vorn::tapi::telephonyInstalled, kTapiExports},
};
constexpr std::size_t kLibraryCount = std::size(kLibraries);

// Handles stand where DLLs are usually based, one 64 KiB step apart.
constexpr std::uintptr_t kFirstHandle = 0x10000000;
constexpr std::uintptr_t kHandleStep = 0x10000;

// How many loads of each library have no FreeLibrary yet.
std::array<unsigned, kLibraryCount>& loadCounts() {
    static std::array<unsigned, kLibraryCount> counts{};
    return counts;
}

HMODULE handleOf(std::size_t index) {
    return reinterpret_cast<HMODULE>(kFirstHandle + index * kHandleStep);
}

// The index of a loaded library's handle, or kLibraryCount.
std::size_t loadedIndex(HMODULE module) {
    auto value = reinterpret_cast<std::uintptr_t>(module);
    if (value < kFirstHandle || (value - kFirstHandle) % kHandleStep != 0) return kLibraryCount;
    std::size_t index = (value - kFirstHandle) / kHandleStep;
    return index < kLibraryCount && loadCounts()[index] > 0 ? index : kLibraryCount;
}

// The file name a program's name stands for: capitals, ".DLL" added to a name without an
// extension (a final dot asks for none); nothing for a name with a folder.
std::string fileNameOf(const char* name) {
    std::string upper;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/' || *c == ':') return "";
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
    }
    if (upper.empty()) return "";
    if (upper.back() == '.') {
        upper.pop_back();
    } else if (upper.find('.') == std::string::npos) {
        upper += ".DLL";
    }
    return upper;
}

}  // namespace

std::span<const Library> layerLibraries() {
    return kLibraries;
}

void unloadLibrariesForTests() {
    loadCounts().fill(0);
}

}  // namespace vorn::kernel

using vorn::kernel::kLibraries;
using vorn::kernel::kLibraryCount;

HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
    if (lpLibFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string wanted = vorn::kernel::fileNameOf(lpLibFileName);
    for (std::size_t i = 0; i < kLibraryCount; ++i) {
        if (wanted != kLibraries[i].fileName) continue;
        if (!kLibraries[i].installed()) break;
        ++vorn::kernel::loadCounts()[i];
        return vorn::kernel::handleOf(i);
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    std::size_t index = vorn::kernel::loadedIndex(hModule);
    if (hModule != nullptr && index == kLibraryCount) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // The program's own image exports nothing; ordinals name nothing in the table.
    bool byName = lpProcName != nullptr && !IS_INTRESOURCE(lpProcName);
    if (hModule != nullptr && byName) {
        for (const vorn::kernel::LibraryExport& entry : kLibraries[index].exports) {
            if (std::string(entry.name) == lpProcName) return entry.proc;
        }
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    std::size_t index = vorn::kernel::loadedIndex(hLibModule);
    if (index == kLibraryCount) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    --vorn::kernel::loadCounts()[index];
    return TRUE;
}
