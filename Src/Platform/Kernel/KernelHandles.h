// The process's table of kernel object handles. A handle is a small integer (0x1000 + 4n) behind
// HANDLE, never NULL nor INVALID_HANDLE_VALUE; an object lives while any handle to it is open.
#pragma once

#include <memory>

#include "../Api/Types.h"

namespace vorn::kernel {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

// A new handle to the object; NULL, with ERROR_NOT_ENOUGH_MEMORY set, when the table is full.
HANDLE openHandle(std::shared_ptr<KernelObject> object);

// The object behind an open handle, or null.
std::shared_ptr<KernelObject> objectOf(HANDLE handle);

template <typename Object>
std::shared_ptr<Object> objectOfType(HANDLE handle) {
    return std::dynamic_pointer_cast<Object>(objectOf(handle));
}

// False when the handle is not open.
bool closeKernelHandle(HANDLE handle);

// Closes every open handle, as the end of a process would.
void closeAllHandlesForTests();

}  // namespace vorn::kernel
