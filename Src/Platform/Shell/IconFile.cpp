#include "IconFile.h"

#include <sys/stat.h>

#include <cctype>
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
    size_t pixels = 0;
};

Pictures& pictures() {
    static auto* kept = new Pictures();
    return *kept;
}

std::string lowerExtension(const std::string& path) {
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos) return "";
    std::string extension = path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

std::optional<Picture> readPicture(const std::string& path, int size) {
    std::string extension = lowerExtension(path);
    if (extension == ".png") return readPngPicture(path);
    if (extension == ".svg" || extension == ".svgz") return renderSvgPicture(path, size);
    return readPixbufPicture(path);
}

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
    std::string key = std::to_string(size) + ':' + path;
    const gdi::IconImage* image = keptImage(key, st);
    if (image == nullptr) {
        std::optional<Picture> picture = readPicture(path, size);
        if (!picture) return nullptr;
        Picture fitted = fittedPicture(*picture, size);
        image = &keep(key, st, gdi::iconImageFromArgb(size, size, std::move(fitted.argb)));
    }
    std::vector<gdi::IconImage> images{*image};
    return gdi::createIcon(std::move(images));
}

void forgetIconFiles() {
    pictures().byFileAndSize.clear();
    pictures().pixels = 0;
}

}  // namespace vorn::shell
