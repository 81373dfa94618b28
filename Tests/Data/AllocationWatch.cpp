// Installs one malloc hook for the process (the sanitizer allows only a few and never removes
// them) and lets it record only while a watch is alive.
#include "AllocationWatch.h"

#include <atomic>

using MallocHook = void (*)(const volatile void*, size_t);
using FreeHook = void (*)(const volatile void*);
extern "C" int __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook)
    __attribute__((weak));

namespace {

std::atomic<bool> g_watching{false};
std::atomic<std::size_t> g_largest{0};

void OnMalloc(const volatile void*, size_t size) {
    if (!g_watching.load(std::memory_order_relaxed)) {
        return;
    }
    std::size_t seen = g_largest.load(std::memory_order_relaxed);
    while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
    }
}

void OnFree(const volatile void*) {}

bool InstallHooksOnce() {
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
}

}  // namespace

namespace vorn::test {

AllocationWatch::AllocationWatch() {
    InstallHooksOnce();
    g_largest = 0;
    g_watching = true;
}

AllocationWatch::~AllocationWatch() {
    g_watching = false;
}

bool AllocationWatch::available() {
    return InstallHooksOnce();
}

std::size_t AllocationWatch::largest() const {
    return g_largest;
}

}  // namespace vorn::test
