// The local heap: fixed blocks only, which is all the modules ask for (FormatMessageA's buffers
// among them).
#include <cstdint>
#include <cstdlib>

#include "../Api/Kernel.h"

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
    if ((uFlags & ~static_cast<UINT>(LMEM_FIXED | LMEM_ZEROINIT)) != 0) {
        // Moveable and discardable blocks would need LocalLock, which the layer has not got.
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (uBytes > static_cast<SIZE_T>(PTRDIFF_MAX)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    // A zero-byte fixed block is still a distinct, freeable pointer on Windows.
    SIZE_T size = uBytes == 0 ? 1 : uBytes;
    void* block = (uFlags & LMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return block;
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) {
    std::free(hMem);
    return nullptr;
}
