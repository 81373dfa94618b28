// What the icon lookup knows of the folders on the search path: each theme's index and the
// icon files in its folders, and the unthemed icons, each folder read once and indexed by icon
// name, so that a lookup touches no file. The folders are looked at again for changes at most
// every two seconds.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "IconTheme.h"
#include "IconThemeIndex.h"

namespace vorn::shell {

enum class IconFormat : std::uint8_t { Png, Svg, Xpm };

// One file of an icon: the folder of the theme (or the loose folder) and the base it is in.
struct IconPlace {
    std::uint16_t dir = 0;
    std::uint16_t base = 0;
    IconFormat format = IconFormat::Png;
};

// Icon name to its files, each list in lookup order: folder, then base, then PNG, SVG, XPM.
using IconNames = std::unordered_map<std::string, std::vector<IconPlace>>;

struct IndexedTheme {
    std::string name;
    IconThemeIndex index;
    IconNames icons;
};

class IconThemeCache {
public:
    // Starts again for another search path; forgets what it read when a folder changed.
    void use(const IconSearchPath& path);
    const IconSearchPath& path() const { return path_; }

    // Nothing when no base has a readable index.theme of that name.
    const IndexedTheme* theme(const std::string& name);
    // Unthemed icons; dir is the index of the folder in looseDirs.
    const IconNames& loose();

    std::string themeFile(const IndexedTheme& theme, const std::string& name,
                          const IconPlace& place) const;
    std::string looseFile(const std::string& name, const IconPlace& place) const;

    bool unusable(const std::string& file) const { return unusable_.contains(file); }
    void markUnusable(const std::string& file);

    // Earlier answers, by query: null when there is none.
    const std::optional<std::string>* answer(const std::string& query) const;
    void remember(const std::string& query, const std::optional<std::string>& file);

    void forget();

private:
    struct Seen {
        std::string dir;
        std::optional<timespec> mtime;  // nothing: it was not there
    };
    std::optional<IconThemeIndex> readIndex(const std::string& name) const;
    // Adds the icon files of one folder; false when it is not there.
    bool readFolder(const std::string& folder, std::uint16_t dir, std::uint16_t base,
                    IconNames& icons);
    void see(const std::string& dir);
    bool changed() const;

    IconSearchPath path_;
    std::map<std::string, std::unique_ptr<IndexedTheme>> themes_;  // null: no such theme
    std::optional<IconNames> loose_;
    std::unordered_set<std::string> unusable_;
    std::unordered_map<std::string, std::optional<std::string>> answers_;
    std::vector<Seen> seen_;
    std::chrono::steady_clock::time_point checked_{};
    bool started_ = false;
};

// The process's one cache.
IconThemeCache& iconThemeCache();

}  // namespace vorn::shell
