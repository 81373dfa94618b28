// DOS-style names as the modules write them ("Media\Hide.wav", "C:\Vornbar\VORNData.Cfg") turned
// into Linux paths at the file boundary.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::kernel {

// The name in UTF-8, as the file system holds names (ansiToUtf8); every backslash becomes a slash
// and a drive prefix goes through the drive table (C: is the Linux root). Relative names stay
// relative; "C:name" is relative to the current directory, which is always on C:. Empty for a
// drive the table does not map and for network (UNC) names.
std::optional<std::string> toLinuxPath(std::string_view dosPath);

// The DOS name of an absolute Linux path ("C:\home\anna"), in the ANSI code page.
std::string dosPathOf(const std::string& linuxPath);

// The folder a Linux path names its file in: "." for a bare name, "/" for one in the root.
std::string parentFolder(const std::string& linuxPath);

}  // namespace vorn::kernel
