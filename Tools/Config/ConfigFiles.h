// The configuration program's files on disk: reading one whole, within a bound, and replacing
// one safely, so that a reader (the launcher) sees either the old file or the new one, never a
// part, and a failed save leaves the old file as it was.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vorn::config {

// Far more than any configuration; keeps a wrong file (a disk image, /dev/zero) from filling
// memory.
inline constexpr std::size_t kMaxConfigFileSize = 64u << 20;

// Fails on a file larger than limit, naming the file in error.
bool ReadWholeFile(const std::string& path, std::size_t limit, std::string& bytes,
                   std::string& error);

// Writes a temporary file in the same folder, checks every write, syncs it, renames it over
// path and syncs the folder. On failure the temporary file is gone and path is untouched. A
// symbolic link at path stays and its target is replaced; an old file's permissions are kept.
bool SaveFileSafely(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace vorn::config
