/*
 * Repacks a pixel buffer into tight RGB bytes and hands them to libpng's simplified API in a
 * single call.
 */
#include "PngFile.h"

#include <png.h>

#include <cstring>

namespace vorn::gdi {

bool writePng(const std::string& path, const PixelBuffer& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return false;
    // The loop below fills this by pixel index, so the buffer must hold exactly width times height
    // pixels.
    std::vector<png_byte> rgb(static_cast<size_t>(pixels.width) * pixels.height * 3);
    for (size_t i = 0; i < pixels.pixels.size(); ++i) {
        Pixel p = pixels.pixels[i];
        rgb[i * 3] = static_cast<png_byte>(p >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(p >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(p);
    }
    png_image image;
    // libpng expects the control structure zeroed, with the version set, before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows are tightly packed.
    bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return written;
}

}  // namespace vorn::gdi
