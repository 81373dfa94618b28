#include "Dib.h"

namespace vorn::gdi {

namespace {

std::uint32_t get32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned get16(const std::uint8_t* p) {
    return p[0] | static_cast<unsigned>(p[1]) << 8;
}

}  // namespace

std::optional<DibImage> decodeDib(const std::uint8_t* data, std::size_t size, bool icon) {
    constexpr std::uint32_t kMaxSide = 16384;
    if (data == nullptr || size < 40) return std::nullopt;
    std::uint32_t headerSize = get32(data);
    auto width = static_cast<std::int32_t>(get32(data + 4));
    auto height = static_cast<std::int32_t>(get32(data + 8));
    unsigned bits = get16(data + 14);
    std::uint32_t compression = get32(data + 16);
    std::uint32_t used = get32(data + 32);
    if (headerSize < 40 || headerSize > size || compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    bool topDown = height < 0 && !icon;
    std::int64_t rows = topDown ? -static_cast<std::int64_t>(height) : height;
    if (icon) rows /= 2;
    if (width <= 0 || rows <= 0 || static_cast<std::uint64_t>(width) > kMaxSide ||
        static_cast<std::uint64_t>(rows) > kMaxSide) {
        return std::nullopt;
    }
    std::size_t colors = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : 1u << bits) : 0;
    std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    std::size_t maskStride = (static_cast<std::size_t>(width) + 31) / 32 * 4;
    auto h = static_cast<std::size_t>(rows);
    std::size_t needed = headerSize + colors * 4 + stride * h + (icon ? maskStride * h : 0);
    if (needed > size) return std::nullopt;

    DibImage image;
    image.width = width;
    image.height = static_cast<int>(rows);
    auto w = static_cast<std::size_t>(width);
    image.argb.resize(w * h);
    const std::uint8_t* palette = data + headerSize;
    const std::uint8_t* pixels = palette + colors * 4;
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = pixels + (topDown ? y : h - 1 - y) * stride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t c = 0;
            if (bits == 32) {
                c = get32(row + x * 4);
            } else if (bits == 24) {
                c = row[x * 3] | static_cast<std::uint32_t>(row[x * 3 + 1]) << 8 |
                    static_cast<std::uint32_t>(row[x * 3 + 2]) << 16;
            } else {
                std::size_t bit = x * bits;
                unsigned index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                if (index < colors) c = get32(palette + index * 4) & 0xFFFFFFu;
            }
            image.argb[y * w + x] = c;
            if (bits == 32 && (c >> 24) != 0) image.hasAlpha = true;
        }
    }
    if (icon) {
        image.mask.resize(w * h);
        const std::uint8_t* mask = pixels + stride * h;
        for (std::size_t y = 0; y < h; ++y) {
            const std::uint8_t* row = mask + (h - 1 - y) * maskStride;
            for (std::size_t x = 0; x < w; ++x) {
                image.mask[y * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
            }
        }
    }
    return image;
}

}  // namespace vorn::gdi
