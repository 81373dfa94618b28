/*
 * Turns a picture file into an icon handle of a wanted square size. A request is checked with
 * stat, then looked up among the pictures kept from earlier calls. On a miss the file is decoded
 * by the reader its extension selects, fitted to the square and kept. Each handle is built from a
 * copy of the kept image, so the table, one for the process, goes on serving later calls.
 */
#include "IconFile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <unordered_map>

#include "../Gdi/IconTable.h"
#include "IconPicture.h"

namespace vorn::shell {

namespace {

// The pixels kept before the pictures are all forgotten: some thousands of toolbar icons.
constexpr size_t kMaxKeptPixels = size_t{1} << 22;

struct Kept {
    timespec mtime;
    off_t bytes;
    gdi::IconImage image;
};

struct Pictures {
    std::unordered_map<std::string, Kept> byFileAndSize;
    // Sum of argb.size() over the entries; whatever adds or drops an entry must adjust it too.
    size_t pixels = 0;
};

// Never deleted, so the table stays usable while other statics are destroyed at exit.
Pictures& pictures() {
    static auto* kept = new Pictures();
    return *kept;
}

std::string lowerExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    // A slash after the last dot means the dot belongs to a folder: "/a.d/icon" has no extension,
    // "/a/B.PNG" gives ".png".
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Only the SVG reader is given the size; the others return the file's own dimensions, which
// fittedImage then scales.
std::optional<Picture> readPicture(const std::string& path, int size) {
    std::string extension = lowerExtension(path);
    if (extension == ".png") return readPngPicture(path);
    if (extension == ".svg" || extension == ".svgz") return renderSvgPicture(path, size);
    return readPixbufPicture(path);
}

// The picture in a square of size pixels: scaled by area to fit, its aspect kept, centred on
// a clear ground.
gdi::IconImage fittedImage(Picture picture, int size) {
    gdi::IconImage image =
        gdi::iconImageFromArgb(picture.width, picture.height, std::move(picture.argb));
    if (image.width == image.height) return gdi::scaledImage(image, size, size);
    // The tighter side decides: 48 x 24 into 32 gives a scale of 0.667, so 32 x 16 with 8 clear
    // rows above and below. The clamp keeps a thin picture visible: a side that rounds to 0
    // becomes 1.
    double scale =
        std::min(static_cast<double>(size) / image.width, static_cast<double>(size) / image.height);
    int width = std::clamp(static_cast<int>(std::lround(image.width * scale)), 1, size);
    int height = std::clamp(static_cast<int>(std::lround(image.height * scale)), 1, size);
    gdi::IconImage scaled = gdi::scaledImage(image, width, height);
    gdi::IconImage square = gdi::iconImageFromArgb(
        size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size, 0));
    int left = (size - width) / 2;
    int top = (size - height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            size_t from = static_cast<size_t>(y) * width + x;
            size_t to = static_cast<size_t>(top + y) * size + left + x;
            square.argb[to] = scaled.argb[from];
            square.mask[to] = scaled.mask[from];
        }
    }
    return square;
}

// The pointer leads into the table and holds only until the entry is replaced or the table
// cleared.
const gdi::IconImage* keptImage(const std::string& key, const struct stat& st) {
    auto found = pictures().byFileAndSize.find(key);
    if (found == pictures().byFileAndSize.end()) return nullptr;
    const Kept& kept = found->second;
    if (kept.bytes != st.st_size || kept.mtime.tv_sec != st.st_mtim.tv_sec ||
        kept.mtime.tv_nsec != st.st_mtim.tv_nsec) {
        return nullptr;
    }
    return &kept.image;
}

const gdi::IconImage& keep(const std::string& key, const struct stat& st, gdi::IconImage image) {
    Pictures& all = pictures();
    size_t pixels = image.argb.size();
    // The old entry goes first, or its pixels would be counted twice and emplace would leave the
    // stale picture in place.
    if (auto old = all.byFileAndSize.find(key); old != all.byFileAndSize.end()) {
        all.pixels -= old->second.image.argb.size();
        all.byFileAndSize.erase(old);
    }
    if (all.pixels + pixels > kMaxKeptPixels) {
        all.byFileAndSize.clear();
        all.pixels = 0;
    }
    all.pixels += pixels;
    return all.byFileAndSize.emplace(key, Kept{st.st_mtim, st.st_size, std::move(image)})
        .first->second.image;
}

}  // namespace

HICON loadIconFile(const std::string& path, int size) {
    struct stat st;
    if (size <= 0 || size > kMaxPictureSide || stat(path.c_str(), &st) != 0 ||
        !S_ISREG(st.st_mode)) {
        return nullptr;
    }
    // The size ends at the first colon, so no two pairs of size and path share a key.
    std::string key = std::to_string(size) + ':' + path;
    const gdi::IconImage* image = keptImage(key, st);
    if (image == nullptr) {
        std::optional<Picture> picture = readPicture(path, size);
        // A failure is not kept: the next call for this file decodes it again.
        if (!picture) return nullptr;
        image = &keep(key, st, fittedImage(std::move(*picture), size));
    }
    std::vector<gdi::IconImage> images{*image};
    return gdi::createIcon(std::move(images));
}

void forgetIconFiles() {
    pictures().byFileAndSize.clear();
    pictures().pixels = 0;
}

}  // namespace vorn::shell
