// index.theme through GLib's key files: the only GLib this file needs, its header free of it.
#include "IconThemeIndex.h"

#include <glib.h>

#include <cstdlib>
#include <memory>

namespace vorn::shell {

namespace {

constexpr const char* kThemeGroup = "Icon Theme";
// No theme has more; the bound keeps a hostile index from costing much.
constexpr size_t kMaxDirs = 4096;
// Sizes beyond this are no icon sizes, and keep the arithmetic below far from overflow.
constexpr int kMaxSize = 1 << 16;

struct KeyFileFree {
    void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
using KeyFile = std::unique_ptr<GKeyFile, KeyFileFree>;

std::string stringOf(GKeyFile* file, const char* group, const char* key) {
    gchar* value = g_key_file_get_string(file, group, key, nullptr);
    std::string text = value != nullptr ? value : "";
    g_free(value);
    return text;
}

// A whole number in range, or the default when the key is missing or is none.
int intOf(GKeyFile* file, const char* group, const char* key, int fallback) {
    std::string text = stringOf(file, group, key);
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end == text.c_str() || *end != '\0' || value < 0 || value > kMaxSize) {
        return fallback;
    }
    return static_cast<int>(value);
}

// The index's lists are separated by commas; spaces around an item are no part of it.
std::vector<std::string> commaList(const std::string& value) {
    std::vector<std::string> items;
    size_t start = 0;
    while (start <= value.size()) {
        size_t comma = value.find(',', start);
        if (comma == std::string::npos) comma = value.size();
        size_t first = value.find_first_not_of(" \t", start);
        size_t last = value.find_last_not_of(" \t", comma == 0 ? 0 : comma - 1);
        if (first != std::string::npos && first < comma && last >= first) {
            items.push_back(value.substr(first, last - first + 1));
        }
        start = comma + 1;
    }
    return items;
}

IconDirType typeOf(const std::string& type) {
    if (type == "Fixed") return IconDirType::Fixed;
    if (type == "Scalable") return IconDirType::Scalable;
    return IconDirType::Threshold;
}

std::optional<IconDir> dirOf(GKeyFile* file, const std::string& name) {
    const char* group = name.c_str();
    if (!g_key_file_has_group(file, group)) return std::nullopt;
    IconDir dir{.name = name, .size = intOf(file, group, "Size", 0)};
    if (dir.size <= 0) return std::nullopt;
    dir.scale = intOf(file, group, "Scale", 1);
    if (dir.scale <= 0) dir.scale = 1;
    dir.type = typeOf(stringOf(file, group, "Type"));
    dir.minSize = intOf(file, group, "MinSize", dir.size);
    dir.maxSize = intOf(file, group, "MaxSize", dir.size);
    dir.threshold = intOf(file, group, "Threshold", 2);
    return dir;
}

// The range of pixels a folder serves at its scale.
std::pair<int, int> servedPixels(const IconDir& dir) {
    switch (dir.type) {
        case IconDirType::Fixed: return {dir.size * dir.scale, dir.size * dir.scale};
        case IconDirType::Scalable: return {dir.minSize * dir.scale, dir.maxSize * dir.scale};
        case IconDirType::Threshold:
            return {(dir.size - dir.threshold) * dir.scale, (dir.size + dir.threshold) * dir.scale};
    }
    return {0, 0};
}

}  // namespace

bool IconDir::matchesSize(int pixels) const {
    if (scale != 1) return false;
    auto [low, high] = servedPixels(*this);
    return low <= pixels && pixels <= high;
}

int IconDir::sizeDistance(int pixels) const {
    auto [low, high] = servedPixels(*this);
    if (pixels < low) return low - pixels;
    if (pixels > high) return pixels - high;
    return 0;
}

std::optional<IconThemeIndex> parseIconThemeIndex(std::string_view text) {
    KeyFile file(g_key_file_new());
    if (!g_key_file_load_from_data(file.get(), text.data(), text.size(), G_KEY_FILE_NONE,
                                   nullptr) ||
        !g_key_file_has_group(file.get(), kThemeGroup)) {
        return std::nullopt;
    }
    IconThemeIndex index;
    index.inherits = commaList(stringOf(file.get(), kThemeGroup, "Inherits"));
    std::vector<std::string> names = commaList(stringOf(file.get(), kThemeGroup, "Directories"));
    for (std::string& name : commaList(stringOf(file.get(), kThemeGroup, "ScaledDirectories"))) {
        names.push_back(std::move(name));
    }
    for (const std::string& name : names) {
        if (index.dirs.size() == kMaxDirs) break;
        if (std::optional<IconDir> dir = dirOf(file.get(), name)) index.dirs.push_back(*dir);
    }
    return index;
}

}  // namespace vorn::shell
