// A theme's index.theme: the folders of its icons, what size each holds, and the themes it
// inherits from. Read with GLib's key files, as every desktop reads them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorn::shell {

enum class IconDirType { Fixed, Scalable, Threshold };

struct IconDir {
    std::string name;  // relative to the theme's folder, such as "48x48/apps"
    int size = 0;      // the nominal size
    int scale = 1;     // pixels per nominal pixel
    int minSize = 0;   // the sizes a Scalable folder serves
    int maxSize = 0;
    int threshold = 2;  // how far a Threshold folder's icons may be scaled
    IconDirType type = IconDirType::Threshold;

    // Whether its icons are drawn at this many pixels, one pixel per pixel, as they are.
    bool matchesSize(int pixels) const;
    // How many pixels its icons are from that size; 0 when they serve it.
    int sizeDistance(int pixels) const;
};

struct IconThemeIndex {
    std::vector<std::string> inherits;
    std::vector<IconDir> dirs;  // in the order the index names them
};

// Nothing when the text is no key file or has no [Icon Theme] group. Folders without a usable
// Size are left out.
std::optional<IconThemeIndex> parseIconThemeIndex(std::string_view text);

}  // namespace vorn::shell
