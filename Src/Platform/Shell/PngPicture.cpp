// PNG icons read with libpng's simplified reader, straight into ARGB.
#include "IconPicture.h"

#include <png.h>

#include <cstring>

namespace vorn::shell {

// Gives nullopt for a file that cannot be opened or decoded, and for a picture with an empty side
// or one above kMaxPictureSide.
std::optional<Picture> readPngPicture(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    // The sides are known once the header is read, so they are tested before a pixel buffer is
    // sized from them.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide) {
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
        // The bytes lie in memory as A, R, G, B on any host, so shifts build the value: 80 FF 00
        // 00 gives 0x80FF0000.
        picture.argb[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                          (std::uint32_t{p[2]} << 8) | p[3];
    }
    return picture;
}

}  // namespace vorn::shell
