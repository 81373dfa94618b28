// The global heap, as the clipboard takes its data: fixed blocks, whose handle is their address,
// and moveable blocks, whose handle is a number of their own that GlobalLock turns into the
// address. Every block is in one table, so that a stale or foreign handle is refused rather
// than freed.
#include "GlobalMemory.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>

#include "../Api/Kernel.h"

namespace vorn::kernel {

namespace {

// Flags that only 16-bit Windows heeded; they are taken and do nothing.
constexpr UINT kObsoleteFlags = 0x0010 /* GMEM_NOCOMPACT */ | 0x0020 /* GMEM_NODISCARD */ |
                                0x0100 /* GMEM_DISCARDABLE */ | 0x1000 /* GMEM_NOT_BANKED */ |
                                GMEM_DDESHARE | 0x4000 /* GMEM_NOTIFY */;

// Moveable handles are 6 past a multiple of 16: never the address of a heap block (at least
// 8-aligned) nor a kernel handle (a multiple of 4). They are never used twice.
constexpr std::uintptr_t kFirstMoveable = 0x100006;
constexpr std::uintptr_t kMoveableStep = 16;

struct Block {
    void* data = nullptr;  // nullptr for a discarded (zero-byte moveable) block
    SIZE_T size = 0;
    bool moveable = false;
    unsigned locks = 0;
};

struct GlobalHeap {
    std::mutex lock;
    std::map<std::uintptr_t, Block> blocks;
    std::uintptr_t nextMoveable = kFirstMoveable;

    ~GlobalHeap() {
        for (auto& [handle, block] : blocks) std::free(block.data);
    }
};

GlobalHeap& heap() {
    static GlobalHeap instance;
    return instance;
}

std::uintptr_t valueOf(HGLOBAL handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

bool isGlobalBlock(HGLOBAL handle) {
    GlobalHeap& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    return h.blocks.contains(valueOf(handle));
}

}  // namespace vorn::kernel

using vorn::kernel::Block;
using vorn::kernel::heap;

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    if ((uFlags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT | vorn::kernel::kObsoleteFlags)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (dwBytes > static_cast<SIZE_T>(PTRDIFF_MAX)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Block block{.size = dwBytes, .moveable = (uFlags & GMEM_MOVEABLE) != 0};
    // A zero-byte moveable block is born discarded; a zero-byte fixed one is still a distinct,
    // freeable address.
    if (!block.moveable || dwBytes > 0) {
        SIZE_T size = dwBytes == 0 ? 1 : dwBytes;
        block.data = (uFlags & GMEM_ZEROINIT) != 0 ? std::calloc(1, size) : std::malloc(size);
        if (block.data == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    auto& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    std::uintptr_t handle = reinterpret_cast<std::uintptr_t>(block.data);
    if (block.moveable) {
        handle = h.nextMoveable;
        h.nextMoveable += vorn::kernel::kMoveableStep;
    }
    h.blocks.emplace(handle, block);
    return reinterpret_cast<HGLOBAL>(handle);
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    auto& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.blocks.find(vorn::kernel::valueOf(hMem));
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Block& block = it->second;
    if (block.data == nullptr) {
        SetLastError(ERROR_DISCARDED);
        return nullptr;
    }
    if (block.moveable) ++block.locks;
    return block.data;
}

BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    auto& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.blocks.find(vorn::kernel::valueOf(hMem));
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    Block& block = it->second;
    if (!block.moveable) {
        // A fixed block has no lock count: unlocking it does nothing and leaves it unlocked.
        SetLastError(NO_ERROR);
        return FALSE;
    }
    if (block.locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block.locks > 0) return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    if (hMem == nullptr) return nullptr;
    void* data = nullptr;
    {
        auto& h = heap();
        std::lock_guard<std::mutex> guard(h.lock);
        auto it = h.blocks.find(vorn::kernel::valueOf(hMem));
        if (it == h.blocks.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return hMem;
        }
        // A locked block is freed all the same.
        data = it->second.data;
        h.blocks.erase(it);
    }
    std::free(data);
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    auto& h = heap();
    std::lock_guard<std::mutex> guard(h.lock);
    auto it = h.blocks.find(vorn::kernel::valueOf(hMem));
    if (it == h.blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return it->second.size;
}
