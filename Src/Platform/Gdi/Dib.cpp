/*
 * Turns DIB bytes into 32-bit pixels, top row first. dibLayout checks the header and works out the
 * sizes, decodeDibRows reads the rows by that layout, and decodeDib does both for a block of known
 * size, adding an icon's mask. The bounds check sits in decodeDib: decodeDibRows takes its
 * pointers as they are, so whoever calls it directly must have enough bytes behind them.
 */
#include "Dib.h"

namespace vorn::gdi {

namespace {

// Keeps the sizes small enough to multiply: at 32 bits, a row is at most 65536 bytes and all rows
// together 2^30.
constexpr std::uint32_t kMaxSide = 16384;

// Little-endian, a byte at a time, so p needs no alignment. The casts keep a high top byte from
// shifting into a sign bit.
std::uint32_t get32(const std::uint8_t* p) {
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

unsigned get16(const std::uint8_t* p) {
    return p[0] | static_cast<unsigned>(p[1]) << 8;
}

std::uint32_t pixelOf(const DibLayout& layout, const std::uint8_t* palette, const std::uint8_t* row,
                      std::size_t x) {
    if (layout.bits == 32) return get32(row + x * 4);
    if (layout.bits == 24) {
        return row[x * 3] | static_cast<std::uint32_t>(row[x * 3 + 1]) << 8 |
               static_cast<std::uint32_t>(row[x * 3 + 2]) << 16;
    }
    // The leftmost pixel is in the highest bits. At 4 bits, x = 3 starts at bit 12: byte 1,
    // shifted by 8 - 4 - 4 = 0, the low half.
    std::size_t bit = x * layout.bits;
    unsigned index = (row[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
    return index < layout.colours ? get32(palette + index * 4) & 0xFFFFFFu : 0;
}

}  // namespace

std::optional<DibLayout> dibLayout(const std::uint8_t* header, std::size_t headerBytes, bool icon) {
    // The fields read below lie within these 40 bytes, so the length comes first.
    if (header == nullptr || headerBytes < 40) return std::nullopt;
    DibLayout layout;
    layout.headerSize = get32(header);
    auto width = static_cast<std::int32_t>(get32(header + 4));
    auto height = static_cast<std::int32_t>(get32(header + 8));
    layout.bits = get16(header + 14);
    std::uint32_t compression = get32(header + 16);
    std::uint32_t used = get32(header + 32);
    unsigned bits = layout.bits;
    if (layout.headerSize < 40 || layout.headerSize > headerBytes || compression != 0) {
        return std::nullopt;
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    // An icon with a negative height is not taken as top-down; its row count stays negative and is
    // refused below.
    layout.topDown = height < 0 && !icon;
    // In 64 bits, because the lowest 32-bit height has no positive counterpart in 32 bits.
    std::int64_t rows = layout.topDown ? -static_cast<std::int64_t>(height) : height;
    // The height counts colour and mask rows: 64 means 32 of each.
    if (icon) rows /= 2;
    if (width <= 0 || rows <= 0 || static_cast<std::uint64_t>(width) > kMaxSide ||
        static_cast<std::uint64_t>(rows) > kMaxSide) {
        return std::nullopt;
    }
    layout.width = width;
    layout.rows = static_cast<int>(rows);
    // A count of 0, or one too large for the depth, means the full table: at 8 bits, 300 gives 256
    // and 16 stays 16.
    layout.colours = bits <= 8 ? (used != 0 && used < (1u << bits) ? used : 1u << bits) : 0;
    // Rounded up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, so 16 bytes.
    layout.stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    return layout;
}

DibImage decodeDibRows(const DibLayout& layout, const std::uint8_t* palette,
                       const std::uint8_t* pixels) {
    DibImage image;
    image.width = layout.width;
    image.height = layout.rows;
    auto w = static_cast<std::size_t>(layout.width);
    auto h = static_cast<std::size_t>(layout.rows);
    image.argb.resize(w * h);
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = pixels + (layout.topDown ? y : h - 1 - y) * layout.stride;
        for (std::size_t x = 0; x < w; ++x) {
            std::uint32_t c = pixelOf(layout, palette, row, x);
            image.argb[y * w + x] = c;
            // A 32-bit image whose top bytes are all zero counts as having no alpha, rather than
            // as wholly transparent.
            if (layout.bits == 32 && (c >> 24) != 0) image.hasAlpha = true;
        }
    }
    return image;
}

std::optional<DibImage> decodeDib(const std::uint8_t* data, std::size_t size, bool icon) {
    std::optional<DibLayout> layout = dibLayout(data, size, icon);
    if (!layout) return std::nullopt;
    auto w = static_cast<std::size_t>(layout->width);
    auto h = static_cast<std::size_t>(layout->rows);
    std::size_t maskStride = (w + 31) / 32 * 4;
    // Header, colour table, rows and mask must all fit before any of them is read past the header.
    std::size_t needed = layout->headerSize + layout->colours * 4 + layout->pixelBytes() +
                         (icon ? maskStride * h : 0);
    if (needed > size) return std::nullopt;

    const std::uint8_t* palette = data + layout->headerSize;
    const std::uint8_t* pixels = palette + layout->colours * 4;
    DibImage image = decodeDibRows(*layout, palette, pixels);
    if (icon) {
        image.mask.resize(w * h);
        const std::uint8_t* mask = pixels + layout->pixelBytes();
        for (std::size_t y = 0; y < h; ++y) {
            // The mask is bottom-up like the colour rows, as an icon's layout is never top-down.
            const std::uint8_t* row = mask + (h - 1 - y) * maskStride;
            for (std::size_t x = 0; x < w; ++x) {
                image.mask[y * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
            }
        }
    }
    return image;
}

}  // namespace vorn::gdi
