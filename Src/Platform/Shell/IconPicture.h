// Pictures read from icon files, before they become icons: ARGB pixels and the readers of each
// kind of file. PNG is read with libpng; SVG is drawn by librsvg and the other kinds (XPM, ICO,
// BMP, JPEG, ...) are read by gdk-pixbuf, both opened at the first file that needs them, so
// that a start draws no library in that it does not use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::shell {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, alpha not premultiplied, rows top down
};

// Larger pictures are no icons; the bound keeps a hostile file from costing much.
constexpr int kMaxPictureSide = 1024;
// The most bytes an icon file may have.
constexpr long kMaxPictureFileBytes = 8L << 20;

std::optional<Picture> readPngPicture(const std::string& path);
// Drawn to fit a square of size pixels, its aspect kept and centred.
std::optional<Picture> renderSvgPicture(const std::string& path, int size);
std::optional<Picture> readPixbufPicture(const std::string& path);

}  // namespace vorn::shell
