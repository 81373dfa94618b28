// What the layer itself asks of the global heap besides its API (Api/Kernel.h).
#pragma once

#include "../Api/Types.h"

namespace vorn::kernel {

// Whether the handle is a live block of GlobalAlloc, fixed or moveable.
bool isGlobalBlock(HGLOBAL handle);

}  // namespace vorn::kernel
