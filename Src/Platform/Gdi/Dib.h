// Device-independent bitmaps as resources and files store them: a BITMAPINFOHEADER, the colour
// table and the rows, bottom to top unless the height is negative. An icon image adds its AND
// mask after the colour rows and counts both in its height.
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

// What a BITMAPINFOHEADER says of the rows that follow it.
struct DibLayout {
    std::uint32_t headerSize = 0;
    int width = 0;
    int rows = 0;  // of the colour image (an icon's mask has as many again)
    bool topDown = false;
    unsigned bits = 0;
    std::size_t colours = 0;  // entries of the colour table
    std::size_t stride = 0;   // bytes a row, padded to four

    std::size_t pixelBytes() const { return stride * static_cast<std::size_t>(rows); }
};

// Empty for a header that is not an uncompressed 1, 4, 8, 24 or 32-bit DIB of a sensible size,
// or one longer than the headerBytes at hand.
std::optional<DibLayout> dibLayout(const std::uint8_t* header, std::size_t headerBytes, bool icon);

// The colour rows, top to bottom: palette holds layout.colours RGBQUADs, pixels
// layout.pixelBytes() bytes. An index past the colour table is black.
DibImage decodeDibRows(const DibLayout& layout, const std::uint8_t* palette,
                       const std::uint8_t* pixels);

// Empty for data that is not an uncompressed 1, 4, 8, 24 or 32-bit DIB within size.
std::optional<DibImage> decodeDib(const std::uint8_t* data, std::size_t size, bool icon);

}  // namespace vorn::gdi
