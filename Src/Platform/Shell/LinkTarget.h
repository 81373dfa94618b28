// What a shortcut (.lnk) file points at, for the shell's own uses of one: opening it opens its
// target, and its icon is its target's.
#pragma once

#include <optional>
#include <string>

namespace vorn::shell {

// DOS-style, as the link holds them.
struct LinkTarget {
    std::string path;
    std::string arguments;
    std::string workingDir;
};

// Whether a name ends in ".lnk", in any case.
bool isLinkName(const std::string& name);

// The target of the link file with that DOS-style name; nothing when it cannot be read, names
// no target, or holds a string too long to read whole.
std::optional<LinkTarget> readLinkTarget(const std::string& dosName);

}  // namespace vorn::shell
