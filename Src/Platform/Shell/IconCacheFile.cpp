// The file is big-endian throughout: a header (major and minor version, 16 bits each; the
// offsets of the hash table and of the folder list), the folder list (a count, then an offset to
// each folder's name), and a hash table of icons (a count of buckets, then an offset to each
// bucket's first icon). An icon is the offset of the next in its bucket, of its name and of its
// images; its images are a count, then per image the folder's index, the file kinds it has
// there and an offset to data we do not read. No offset is trusted.
#include "IconCacheFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace vorn::shell {

namespace {

constexpr const char* kFileName = "/icon-theme.cache";
constexpr std::uint32_t kNone = 0xFFFFFFFF;
constexpr std::uint16_t kMajorVersion = 1;
constexpr std::uint16_t kMinorVersion = 0;
// The kinds of file an image has in its folder.
constexpr std::uint16_t kHasXpm = 1;
constexpr std::uint16_t kHasSvg = 2;
constexpr std::uint16_t kHasPng = 4;
// Larger caches are no icon caches; the bound keeps a hostile file from costing much.
constexpr off_t kMaxBytes = 64L << 20;

class Bytes {
public:
    Bytes(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    std::optional<std::uint32_t> u32(std::uint32_t at) const {
        if (at > size_ || size_ - at < 4) return std::nullopt;
        const unsigned char* p = data_ + at;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
               (std::uint32_t{p[2]} << 8) | p[3];
    }
    std::optional<std::uint16_t> u16(std::uint32_t at) const {
        if (at > size_ || size_ - at < 2) return std::nullopt;
        return static_cast<std::uint16_t>((data_[at] << 8) | data_[at + 1]);
    }
    std::optional<std::string_view> text(std::uint32_t at) const {
        if (at >= size_) return std::nullopt;
        const void* end = std::memchr(data_ + at, '\0', size_ - at);
        if (end == nullptr) return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(data_ + at),
                                static_cast<const unsigned char*>(end) - (data_ + at));
    }
    size_t size() const { return size_; }

private:
    const unsigned char* data_;
    size_t size_;
};

// The cache's folders as the index's: the index of each in dirs, or -1 for a folder the index
// does not name.
std::optional<std::vector<int>> folderMap(const Bytes& bytes, std::uint32_t listAt,
                                          const std::vector<IconDir>& dirs) {
    std::unordered_map<std::string_view, int> byName;
    for (size_t i = 0; i < dirs.size(); ++i) byName.emplace(dirs[i].name, static_cast<int>(i));
    std::optional<std::uint32_t> count = bytes.u32(listAt);
    if (!count || *count > bytes.size() / 4) return std::nullopt;
    std::vector<int> map;
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::optional<std::uint32_t> nameAt = bytes.u32(listAt + 4 + 4 * i);
        std::optional<std::string_view> name = nameAt ? bytes.text(*nameAt) : std::nullopt;
        if (!name) return std::nullopt;
        auto found = byName.find(*name);
        map.push_back(found == byName.end() ? -1 : found->second);
    }
    return map;
}

// One icon's images as places; false when they run past the file or past what the file can
// hold (budget: every image takes 8 bytes, so no honest file has more than that allows).
bool addImages(const Bytes& bytes, std::uint32_t listAt, const std::vector<int>& folders,
               std::uint16_t base, std::vector<IconPlace>& places, size_t& budget) {
    std::optional<std::uint32_t> count = bytes.u32(listAt);
    if (!count || *count > budget) return false;
    budget -= *count;
    for (std::uint32_t i = 0; i < *count; ++i) {
        std::uint32_t at = listAt + 4 + 8 * i;
        std::optional<std::uint16_t> folder = bytes.u16(at);
        std::optional<std::uint16_t> kinds = bytes.u16(at + 2);
        if (!folder || !kinds) return false;
        if (*folder >= folders.size() || folders[*folder] < 0) continue;
        auto dir = static_cast<std::uint16_t>(folders[*folder]);
        if (*kinds & kHasPng) places.push_back({dir, base, IconFormat::Png});
        if (*kinds & kHasSvg) places.push_back({dir, base, IconFormat::Svg});
        if (*kinds & kHasXpm) places.push_back({dir, base, IconFormat::Xpm});
    }
    return true;
}

bool readIcons(const Bytes& bytes, const std::vector<IconDir>& dirs, std::uint16_t base,
               IconNames& icons) {
    if (bytes.u16(0) != kMajorVersion || bytes.u16(2) != kMinorVersion) return false;
    std::optional<std::uint32_t> hashAt = bytes.u32(4);
    std::optional<std::uint32_t> listAt = bytes.u32(8);
    if (!hashAt || !listAt) return false;
    std::optional<std::vector<int>> folders = folderMap(bytes, *listAt, dirs);
    std::optional<std::uint32_t> buckets = bytes.u32(*hashAt);
    if (!folders || !buckets || *buckets > bytes.size() / 4) return false;
    // Every icon takes 12 bytes: no honest chain is longer than that allows.
    size_t steps = bytes.size() / 12;
    size_t images = bytes.size() / 8;
    for (std::uint32_t bucket = 0; bucket < *buckets; ++bucket) {
        std::optional<std::uint32_t> icon = bytes.u32(*hashAt + 4 + 4 * bucket);
        while (icon && *icon != kNone) {
            if (steps-- == 0) return false;
            std::optional<std::uint32_t> next = bytes.u32(*icon);
            std::optional<std::uint32_t> nameAt = bytes.u32(*icon + 4);
            std::optional<std::uint32_t> imagesAt = bytes.u32(*icon + 8);
            std::optional<std::string_view> name = nameAt ? bytes.text(*nameAt) : std::nullopt;
            if (!next || !name || !imagesAt) return false;
            std::vector<IconPlace>& places = icons[std::string(*name)];
            if (!addImages(bytes, *imagesAt, *folders, base, places, images)) return false;
            icon = next;
        }
        if (!icon) return false;
    }
    return true;
}

void mergeInto(IconNames& icons, IconNames& found) {
    if (icons.empty()) {
        icons.swap(found);
        return;
    }
    for (auto& [name, places] : found) {
        std::vector<IconPlace>& into = icons[name];
        into.insert(into.end(), places.begin(), places.end());
    }
}

}  // namespace

bool readIconCacheFile(const std::string& root, const std::vector<IconDir>& dirs,
                       std::uint16_t base, IconNames& icons) {
    int fd = open((root + kFileName).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat file;
    struct stat folder;
    // As GTK has it: a cache older than its folder (by the second) is out of date.
    bool current = fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0 &&
                   file.st_size <= kMaxBytes && stat(root.c_str(), &folder) == 0 &&
                   file.st_mtim.tv_sec >= folder.st_mtim.tv_sec;
    void* data =
        current ? mmap(nullptr, static_cast<size_t>(file.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                : MAP_FAILED;
    close(fd);
    if (data == MAP_FAILED) return false;
    bool read =
        readIconCache({static_cast<const unsigned char*>(data), static_cast<size_t>(file.st_size)},
                      dirs, base, icons);
    munmap(data, static_cast<size_t>(file.st_size));
    return read;
}

bool readIconCache(std::span<const unsigned char> bytes, const std::vector<IconDir>& dirs,
                   std::uint16_t base, IconNames& icons) {
    IconNames found;
    if (!readIcons(Bytes(bytes.data(), bytes.size()), dirs, base, found)) return false;
    mergeInto(icons, found);
    return true;
}

}  // namespace vorn::shell
