// The libraries a program may load by name: the layer's own, each with the functions it gives
// through GetProcAddress. A library that the machine lacks (the host says) fails to load, as a
// missing DLL does.
#pragma once

#include <cstddef>
#include <span>

#include "../Api/Kernel.h"

namespace vorn::kernel {

struct LibraryExport {
    const char* name;
    FARPROC proc;
};

struct Library {
    const char* fileName;  // "TAPI32.DLL", in capitals
    bool (*installed)();   // whether this machine has it now
    std::span<const LibraryExport> exports;
};

// The table, in the order of the handles LoadLibraryA gives.
std::span<const Library> layerLibraries();

// Every library unloaded, as at the end of a process.
void unloadLibrariesForTests();

}  // namespace vorn::kernel
