// Records of top-level window changes in the host's transcript.
#pragma once

#include "WindowTypes.h"

namespace vorn::user {

void recordWindow(const char* op, const Window& window);

// A change of a top-level window's place in the z-order ("top", "bottom", "topmost", ...).
void recordZOrder(const Window& window, const char* place);

}  // namespace vorn::user
