/*
 * Maps handle values to shared objects in one process-wide table under one mutex. openHandle
 * stores a reference, objectOf gives out a copy of it and closeKernelHandle takes it out of the
 * table. An object looked up before its handle was closed therefore stays alive until that caller
 * drops its copy.
 */
#include "KernelHandles.h"

#include <map>
#include <mutex>
#include <utility>

#include "../Api/Kernel.h"

namespace vorn::kernel {

namespace {

// Values stay below 2^31 so that a handle survives a trip through a signed 32-bit integer.
constexpr std::uintptr_t kFirstHandle = 0x1000;
constexpr std::uintptr_t kLastHandle = 0x7FFFFFFC;
constexpr std::uintptr_t kHandleStep = 4;

struct HandleTable {
    std::mutex lock;
    std::map<std::uintptr_t, std::shared_ptr<KernelObject>> objects;
    std::uintptr_t next = kFirstHandle;
};

HandleTable& table() {
    static HandleTable instance;
    return instance;
}

std::uintptr_t valueOf(HANDLE handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

HANDLE openHandle(std::shared_ptr<KernelObject> object) {
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    constexpr std::uintptr_t kSlots = (kLastHandle - kFirstHandle) / kHandleStep + 1;
    // Of size + 1 different values at least one must be free: with 3 handles open, 4 tries are
    // enough. kSlots ends the loop when the whole range is taken.
    for (std::uintptr_t tried = 0; tried < kSlots && tried <= t.objects.size(); ++tried) {
        std::uintptr_t value = t.next;
        // After 0x7FFFFFFC comes 0x1000 again; a value still open there makes emplace fail, and
        // the next one is tried.
        t.next = value == kLastHandle ? kFirstHandle : value + kHandleStep;
        if (t.objects.emplace(value, object).second) {
            return reinterpret_cast<HANDLE>(value);
        }
    }
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

std::shared_ptr<KernelObject> objectOf(HANDLE handle) {
    HandleTable& t = table();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.objects.find(valueOf(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool closeKernelHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> closing;
    {
        HandleTable& t = table();
        std::lock_guard<std::mutex> guard(t.lock);
        auto it = t.objects.find(valueOf(handle));
        if (it == t.objects.end()) {
            return false;
        }
        closing = std::move(it->second);
        t.objects.erase(it);
    }
    // The last reference goes here, outside the table's lock: an object's end may take locks
    // of its own.
    return true;
}

void closeAllHandlesForTests() {
    // Declared outside the locked block so that the objects are destroyed after the unlock. One
    // whose destructor closes another handle would otherwise wait on the mutex this thread holds.
    std::map<std::uintptr_t, std::shared_ptr<KernelObject>> closing;
    HandleTable& t = table();
    {
        std::lock_guard<std::mutex> guard(t.lock);
        closing.swap(t.objects);
        t.next = kFirstHandle;
    }
}

}  // namespace vorn::kernel

BOOL WINAPI CloseHandle(HANDLE hObject) {
    if (!vorn::kernel::closeKernelHandle(hObject)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
