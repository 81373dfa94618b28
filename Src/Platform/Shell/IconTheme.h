// Freedesktop icon themes: finding the file of a named icon at a size in the user's theme, its
// parents and hicolor, then among the loose pixmaps.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vorn::shell {

// $HOME/.icons, then icons/ in each data folder.
std::vector<std::string> iconBaseDirs();

// The first of names that the theme chain has: every name in a theme before its parents, the
// exact size before the closest. Only PNG files: FIXME: SVG-only icons are not drawn yet.
std::optional<std::string> findThemeIcon(const std::vector<std::string>& names, int size,
                                         const std::string& theme);

}  // namespace vorn::shell
