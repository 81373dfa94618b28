/*
 * Counts calloc and realloc calls in one shared countdown, and the call that finds it at zero
 * returns null without reaching the real allocator.
 */
#include "AllocationFault.h"

#include <cstddef>

namespace {

int g_skip = -1;  // below 0: nothing armed
bool g_fired = false;

bool failNow() {
    if (g_skip < 0) return false;
    // Armed with 2, two calls pass while the count drops to 0; the third fails and leaves -1,
    // which disarms the fault.
    if (g_skip-- > 0) return false;
    g_fired = true;
    return true;
}

}  // namespace

extern "C" void* __real_calloc(std::size_t count, std::size_t size);
extern "C" void* __real_realloc(void* block, std::size_t size);

extern "C" void* __wrap_calloc(std::size_t count, std::size_t size) {
    return failNow() ? nullptr : __real_calloc(count, size);
}

extern "C" void* __wrap_realloc(void* block, std::size_t size) {
    return failNow() ? nullptr : __real_realloc(block, size);
}

namespace vorn::test {

void ArmAllocationFault(int skipCalls) {
    g_skip = skipCalls;
    g_fired = false;
}

bool DisarmAllocationFault() {
    g_skip = -1;
    // Stays set after disarming, until the next arming clears it.
    return g_fired;
}

}  // namespace vorn::test
