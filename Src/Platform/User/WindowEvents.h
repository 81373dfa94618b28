// Records of top-level window changes in the host's transcript.
#pragma once

#include "WindowTypes.h"

namespace vorn::user {

void recordWindow(const char* op, const Window& window);

}  // namespace vorn::user
