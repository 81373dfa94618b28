// Palette pictures and the two files the splash screen reads: BMP files of 1, 4 or 8 bits a
// pixel with their colour table, and AVI clips of 8-bit frames, RLE8-compressed or not, with an
// index. All little-endian, as the formats are.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::splashart {

// Colours 0x00RRGGBB, by index.
using Palette = std::vector<std::uint32_t>;

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;  // rows top to bottom

    IndexedPicture() = default;
    IndexedPicture(int w, int h, std::uint8_t fill = 0)
        : width(w),
          height(h),
          index(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    std::uint8_t& at(int x, int y) {
        return index[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
    std::uint8_t at(int x, int y) const {
        return index[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
};

// A BMP file with bits (1, 4 or 8) a pixel and the whole colour table of 2^bits entries (the
// palette padded with black); rows bottom up unless topDown.
std::vector<std::uint8_t> encodeBmp(const IndexedPicture& picture, const Palette& palette,
                                    int bits = 8, bool topDown = false);

// One frame in RLE8: runs of one index, absolute runs for the rest, a line end after every row
// (bottom up) and the end of the picture.
std::vector<std::uint8_t> encodeRle8(const IndexedPicture& picture);

// A frame in RLE8 that changes only what differs from the one before: skips (deltas and line
// ends) over what stays, the rest as encodeRle8 writes it.
std::vector<std::uint8_t> encodeRle8Change(const IndexedPicture& picture,
                                           const IndexedPicture& before);

struct ClipRecipe {
    Palette palette;  // up to 256 colours
    std::uint32_t microsPerFrame = 100000;
    bool rle8 = true;
    bool changesOnly = true;  // RLE8 frames after the first as changes (key frame: the first)
    std::vector<IndexedPicture> frames;  // all of one size
};

// An AVI file of one video stream with its index.
std::vector<std::uint8_t> encodeAvi(const ClipRecipe& clip);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vorn::splashart
