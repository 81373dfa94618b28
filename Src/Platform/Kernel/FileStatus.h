// What the kernel's file functions report of a file: attributes, the three times and the size,
// from one statx call, shared by GetFileAttributesExA and the directory search.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "../Api/Kernel.h"

namespace vorn::kernel {

// A Unix time as a FILETIME: 100-nanosecond ticks since 1601.
FILETIME fileTimeOf(std::int64_t seconds, std::uint32_t nanoseconds);

// FILE_ATTRIBUTE_DIRECTORY, ARCHIVE (+ READONLY without the owner's write bit), or DEVICE for
// anything that is neither a folder nor a regular file.
DWORD attributesOf(mode_t mode);

// Linux keeps no creation time that a program can set. The creation time is therefore the
// earlier of the birth time (the last status change where the file system keeps none) and the
// last write: a file whose write time was set back, as a copy that keeps its times, reads as
// created then. False, with errno, when the file cannot be described.
bool describeFile(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA* data);

}  // namespace vorn::kernel
