#include "IconTheme.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string_view>

#include "XdgDirs.h"

namespace vorn::shell {

namespace {

enum class DirType { Fixed, Scalable, Threshold };

struct ThemeDir {
    std::string name;
    int size = 0;
    int scale = 1;
    int minSize = 0;
    int maxSize = 0;
    int threshold = 2;
    DirType type = DirType::Threshold;
};

struct Theme {
    std::vector<std::string> inherits;
    std::vector<ThemeDir> dirs;
};

bool isFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<std::string> splitCommas(std::string_view value) {
    std::vector<std::string> items;
    while (!value.empty()) {
        size_t comma = value.find(',');
        std::string_view item = value.substr(0, comma);
        while (!item.empty() && (item.front() == ' ')) item.remove_prefix(1);
        while (!item.empty() && (item.back() == ' ' || item.back() == '\r')) item.remove_suffix(1);
        if (!item.empty()) items.emplace_back(item);
        value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
    }
    return items;
}

int toInt(const std::string& value) {
    return static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
}

// index.theme as groups of keys.
using Groups = std::map<std::string, std::map<std::string, std::string>>;

Groups parseIni(std::string_view text) {
    Groups groups;
    std::map<std::string, std::string>* group = nullptr;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            group = &groups[std::string(line.substr(1, line.size() - 2))];
        } else if (size_t equals = line.find('='); group && equals != std::string_view::npos) {
            std::string_view key = line.substr(0, equals);
            while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
            std::string_view value = line.substr(equals + 1);
            while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
            (*group)[std::string(key)] = std::string(value);
        }
    }
    return groups;
}

Theme themeFromIni(const Groups& groups) {
    Theme theme;
    auto main = groups.find("Icon Theme");
    if (main == groups.end()) return theme;
    auto get = [](const std::map<std::string, std::string>& keys, const char* key) {
        auto it = keys.find(key);
        return it == keys.end() ? std::string() : it->second;
    };
    theme.inherits = splitCommas(get(main->second, "Inherits"));
    for (const std::string& name : splitCommas(get(main->second, "Directories"))) {
        auto group = groups.find(name);
        if (group == groups.end()) continue;
        const auto& keys = group->second;
        ThemeDir dir{.name = name, .size = toInt(get(keys, "Size"))};
        if (std::string scale = get(keys, "Scale"); !scale.empty()) dir.scale = toInt(scale);
        if (std::string threshold = get(keys, "Threshold"); !threshold.empty()) {
            dir.threshold = toInt(threshold);
        }
        std::string type = get(keys, "Type");
        if (type == "Fixed") dir.type = DirType::Fixed;
        if (type == "Scalable") dir.type = DirType::Scalable;
        std::string minSize = get(keys, "MinSize");
        std::string maxSize = get(keys, "MaxSize");
        dir.minSize = minSize.empty() ? dir.size : toInt(minSize);
        dir.maxSize = maxSize.empty() ? dir.size : toInt(maxSize);
        // Only unscaled folders: our icons are drawn at one pixel per pixel.
        if (dir.size > 0 && dir.scale == 1) theme.dirs.push_back(dir);
    }
    return theme;
}

// The theme's index.theme is the first one found among the base folders; the folders of all of
// them hold its icons.
const Theme* loadTheme(const std::string& name, const std::vector<std::string>& bases) {
    // Parsed themes, keyed by the index file and its modification, so that a changed or new
    // theme (a test's) is read again.
    static auto* cache = new std::map<std::string, std::pair<timespec, Theme>>();
    for (const std::string& base : bases) {
        std::string index = base + "/" + name + "/index.theme";
        struct stat st;
        if (stat(index.c_str(), &st) != 0) continue;
        auto it = cache->find(index);
        if (it != cache->end() && it->second.first.tv_sec == st.st_mtim.tv_sec &&
            it->second.first.tv_nsec == st.st_mtim.tv_nsec) {
            return &it->second.second;
        }
        std::string text;
        if (!readWholeFile(index, text)) continue;
        auto& slot = (*cache)[index];
        slot = {st.st_mtim, themeFromIni(parseIni(text))};
        return &slot.second;
    }
    return nullptr;
}

bool matchesSize(const ThemeDir& dir, int size) {
    switch (dir.type) {
        case DirType::Fixed: return dir.size == size;
        case DirType::Scalable: return dir.minSize <= size && size <= dir.maxSize;
        case DirType::Threshold:
            return dir.size - dir.threshold <= size && size <= dir.size + dir.threshold;
    }
    return false;
}

int sizeDistance(const ThemeDir& dir, int size) {
    int low = dir.size;
    int high = dir.size;
    if (dir.type == DirType::Scalable) {
        low = dir.minSize;
        high = dir.maxSize;
    } else if (dir.type == DirType::Threshold) {
        low = dir.size - dir.threshold;
        high = dir.size + dir.threshold;
    }
    if (size < low) return low - size;
    if (size > high) return size - high;
    return 0;
}

std::optional<std::string> findInTheme(const Theme& theme, const std::string& themeName,
                                       const std::vector<std::string>& names, int size,
                                       const std::vector<std::string>& bases) {
    for (const std::string& name : names) {
        for (const ThemeDir& dir : theme.dirs) {
            if (!matchesSize(dir, size)) continue;
            for (const std::string& base : bases) {
                std::string file = base + "/" + themeName + "/" + dir.name + "/" + name + ".png";
                if (isFile(file)) return file;
            }
        }
    }
    std::optional<std::string> closest;
    int best = INT_MAX;
    for (const std::string& name : names) {
        for (const ThemeDir& dir : theme.dirs) {
            int distance = sizeDistance(dir, size);
            if (distance >= best) continue;
            for (const std::string& base : bases) {
                std::string file = base + "/" + themeName + "/" + dir.name + "/" + name + ".png";
                if (isFile(file)) {
                    closest = file;
                    best = distance;
                    break;
                }
            }
        }
        if (closest) return closest;  // an earlier name wins over a closer size of a later one
    }
    return std::nullopt;
}

// The theme, its parents depth first, then hicolor; each once.
void themeChain(const std::string& name, const std::vector<std::string>& bases,
                std::vector<std::string>& chain) {
    for (const std::string& seen : chain) {
        if (seen == name) return;
    }
    const Theme* theme = loadTheme(name, bases);
    if (theme == nullptr) return;
    chain.push_back(name);
    for (const std::string& parent : theme->inherits) themeChain(parent, bases, chain);
}

}  // namespace

std::vector<std::string> iconBaseDirs() {
    std::vector<std::string> bases;
    if (!homeDir().empty()) bases.push_back(homeDir() + "/.icons");
    for (const std::string& dir : dataDirs()) bases.push_back(dir + "/icons");
    return bases;
}

std::optional<std::string> findThemeIcon(const std::vector<std::string>& names, int size,
                                         const std::string& theme) {
    std::vector<std::string> bases = iconBaseDirs();
    std::vector<std::string> chain;
    themeChain(theme, bases, chain);
    themeChain("hicolor", bases, chain);
    for (const std::string& name : chain) {
        const Theme* loaded = loadTheme(name, bases);
        if (loaded == nullptr) continue;
        if (auto file = findInTheme(*loaded, name, names, size, bases)) return file;
    }
    // Loose icons: straight in a base folder, or in pixmaps/ beside icons/.
    for (const std::string& name : names) {
        for (const std::string& base : bases) {
            if (isFile(base + "/" + name + ".png")) return base + "/" + name + ".png";
        }
        for (const std::string& dir : dataDirs()) {
            if (isFile(dir + "/pixmaps/" + name + ".png")) return dir + "/pixmaps/" + name + ".png";
        }
    }
    return std::nullopt;
}

}  // namespace vorn::shell
