// A theme folder's icon-theme.cache, the index of its icon files that gtk-update-icon-cache
// writes (and the system's packages keep current): read in place of the theme's folders, so that
// a theme of thousands of icons costs one file instead of a hundred folders.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "IconThemeCache.h"

namespace vorn::shell {

// Adds the icons of root/icon-theme.cache to icons, for the theme folders dirs (the index's, in
// its order) in the given base. False, with icons as they were, when there is no cache, it is
// older than the folder, of another version or damaged: the folders are then read instead.
bool readIconCacheFile(const std::string& root, const std::vector<IconDir>& dirs,
                       std::uint16_t base, IconNames& icons);

// The same for the cache's bytes.
bool readIconCache(std::span<const unsigned char> bytes, const std::vector<IconDir>& dirs,
                   std::uint16_t base, IconNames& icons);

}  // namespace vorn::shell
