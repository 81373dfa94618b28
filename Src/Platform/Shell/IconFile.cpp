#include "IconFile.h"

#include <png.h>

#include <cstring>
#include <optional>
#include <vector>

#include "../Gdi/IconTable.h"

namespace vorn::shell {

namespace {

// Larger pictures are no icons; the bound keeps a hostile file from costing much.
constexpr png_uint_32 kMaxSide = 1024;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

std::optional<Picture> readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide ||
        image.height > kMaxSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    image.format = PNG_FORMAT_ARGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture picture{static_cast<int>(image.width), static_cast<int>(image.height), {}};
    picture.argb.resize(static_cast<size_t>(image.width) * image.height);
    for (size_t i = 0; i < picture.argb.size(); ++i) {
        const png_byte* p = &bytes[i * 4];
        picture.argb[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                          (std::uint32_t{p[2]} << 8) | p[3];
    }
    return picture;
}

}  // namespace

HICON loadIconFile(const std::string& path, int size) {
    std::optional<Picture> picture = readPng(path);
    if (!picture) return nullptr;
    gdi::IconImage image =
        gdi::iconImageFromArgb(picture->width, picture->height, std::move(picture->argb));
    if (image.width != size || image.height != size) image = gdi::scaledImage(image, size, size);
    std::vector<gdi::IconImage> images;
    images.push_back(std::move(image));
    return gdi::createIcon(std::move(images));
}

}  // namespace vorn::shell
