// The icon (.ico) and bitmap (.bmp) file layouts, written from ARGB pixels. Both are
// little-endian; pixel rows are stored bottom to top.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn::art {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, rows top to bottom
};

// One 32-bit image per picture with its AND mask (set where alpha is below half).
std::vector<std::uint8_t> encodeIco(const std::vector<Picture>& images);
// A 24-bit uncompressed bitmap file; alpha is ignored.
std::vector<std::uint8_t> encodeBmp(const Picture& picture);

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vorn::art
