// SHGetFileInfoA's icons. The count of calls lets a test show that a path needs no shell call.
#pragma once

#include <cstdint>

namespace vorn::shell {

std::uint64_t fileInfoCallCount();

// Forgets the icon themes, pictures and theme choice read so far, as at start.
void forgetFileIcons();

}  // namespace vorn::shell
