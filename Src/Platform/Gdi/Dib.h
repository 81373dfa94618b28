// Device-independent bitmaps as resources store them: a BITMAPINFOHEADER, the colour table and
// the rows, bottom to top unless the height is negative. An icon image adds its AND mask after
// the colour rows and counts both in its height.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vorn::gdi {

struct DibImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // rows top to bottom; alpha as stored (0 without)
    std::vector<std::uint8_t> mask;   // icons: 1 where the background shows
    bool hasAlpha = false;            // a 32-bit image with some alpha set
};

// Empty for data that is not an uncompressed 1, 4, 8, 24 or 32-bit DIB within size.
std::optional<DibImage> decodeDib(const std::uint8_t* data, std::size_t size, bool icon);

}  // namespace vorn::gdi
