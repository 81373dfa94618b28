// The --wrap targets for fwrite and fclose. A stream is matched by the file its descriptor has
// open (/proc/self/fd), so a fault armed for VORNData.Cfg leaves VORNTool.Cfg alone.
#include "FaultInjection.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

// With --wrap the linker binds the __real_ names to the C library's functions and sends ordinary
// calls to the __wrap_ ones. C linkage keeps the names unmangled, so that they match.
extern "C" size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* stream);
extern "C" int __real_fclose(FILE* stream);

namespace {

// An empty optional means nothing is armed. There is one slot of each kind, so arming again
// replaces the earlier fault.
std::optional<vorn::test::WriteFault> g_writeFault;
std::optional<std::string> g_closeFault;

std::string StreamFileName(FILE* stream) {
    int fd = fileno(stream);
    if (fd < 0) {
        return "";
    }
    char target[4096];
    ssize_t length =
        readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), target, sizeof(target));
    // readlink() adds no closing zero, so the returned length marks the end of the path.
    if (length <= 0) {
        return "";
    }
    return std::filesystem::path(std::string(target, static_cast<size_t>(length)))
        .filename()
        .string();
}

}  // namespace

namespace vorn::test {

void ArmWriteFault(const WriteFault& fault) {
    g_writeFault = fault;
}

void ArmCloseFault(const std::string& file) {
    g_closeFault = file;
}

void DisarmFileFaults() {
    g_writeFault.reset();
    g_closeFault.reset();
}

}  // namespace vorn::test

extern "C" size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* stream) {
    if (g_writeFault && StreamFileName(stream) == g_writeFault->file) {
        if (g_writeFault->skipCalls > 0) {
            --g_writeFault->skipCalls;
        } else {
            // The fault is cleared before the short write, so it fires once. The result counts
            // whole items: with size 4, count 10 and keepBytes 6, six bytes go out and 1 is
            // returned. The call comes up short only when keepBytes is below size * count.
            size_t keep = std::min(g_writeFault->keepBytes, size * count);
            g_writeFault.reset();
            size_t written = keep != 0 ? __real_fwrite(data, 1, keep, stream) : 0;
            return size != 0 ? written / size : 0;
        }
    }
    return __real_fwrite(data, size, count, stream);
}

extern "C" int __wrap_fclose(FILE* stream) {
    if (g_closeFault && StreamFileName(stream) == *g_closeFault) {
        g_closeFault.reset();
        // The stream is really closed, so its descriptor is released and only the result is false;
        // the name had to be looked up while the descriptor was open.
        __real_fclose(stream);
        return EOF;
    }
    return __real_fclose(stream);
}
