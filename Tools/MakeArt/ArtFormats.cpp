/*
 * Encodes pictures into icon and bitmap bytes in memory, which writeFile then stores. Both
 * encoders share the little-endian helpers and the 40-byte info header. Sizes and offsets are
 * worked out before the pixels are appended, so a change to a row's layout must be made in both
 * places. The pixel loops index argb by width and height without a check, so it must hold width *
 * height values.
 */
#include "ArtFormats.h"

#include <fstream>

namespace vorn::art {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    // The casts keep the low 8 bits, so anything above 16 bits is dropped.
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFFu);
    put16(out, v >> 16);
}

void putInfoHeader(std::vector<std::uint8_t>& out, int width, int height, int bits,
                   std::uint32_t imageSize) {
    // The header starts with its own size.
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, static_cast<unsigned>(bits));
    put32(out, 0);  // BI_RGB
    put32(out, imageSize);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
}

std::vector<std::uint8_t> iconImage(const Picture& p) {
    // The mask has one bit per pixel, with rows padded to 4 bytes: a width of 16 takes 4 bytes, 48
    // takes 8.
    std::uint32_t maskStride = static_cast<std::uint32_t>((p.width + 31) / 32 * 4);
    std::uint32_t colorSize = static_cast<std::uint32_t>(p.width * p.height * 4);
    std::uint32_t maskSize = maskStride * static_cast<std::uint32_t>(p.height);
    std::vector<std::uint8_t> out;
    // The height counts both the colour and the mask rows.
    putInfoHeader(out, p.width, p.height * 2, 32, colorSize + maskSize);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = p.argb[static_cast<size_t>(y * p.width + x)];
            // Lowest byte first, which stores the pixel as blue, green, red, alpha.
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
            out.push_back(static_cast<std::uint8_t>(c >> 24));
        }
    }
    for (int y = p.height - 1; y >= 0; --y) {
        std::vector<std::uint8_t> row(maskStride, 0);
        for (int x = 0; x < p.width; ++x) {
            if ((p.argb[static_cast<size_t>(y * p.width + x)] >> 24) < 128) {
                // The leftmost pixel is the highest bit: x = 10 sets 0x20 in byte 1.
                row[static_cast<size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> encodeIco(const std::vector<Picture>& images) {
    std::vector<std::vector<std::uint8_t>> bodies;
    for (const Picture& p : images) bodies.push_back(iconImage(p));
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // icon, not cursor
    put16(out, static_cast<unsigned>(images.size()));
    // The first image follows the 6-byte header and the 16-byte directory entries: at 54 for three
    // images.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // A byte of 0 stands for 256 pixels.
        out.push_back(static_cast<std::uint8_t>(images[i].width));
        out.push_back(static_cast<std::uint8_t>(images[i].height));
        out.push_back(0);  // no palette
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(bodies[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(bodies[i].size());
    }
    // The bodies must follow in directory order, because the offsets were summed that way.
    for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> encodeBmp(const Picture& p) {
    // Rows are padded to a multiple of 4 bytes: 17 pixels take 51 bytes, stored as 52.
    std::uint32_t stride = static_cast<std::uint32_t>((p.width * 3 + 3) / 4 * 4);
    std::uint32_t pixelSize = stride * static_cast<std::uint32_t>(p.height);
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    // The file header is 14 bytes and the info header 40, so the pixels start at 54.
    put32(out, 14 + 40 + pixelSize);
    put32(out, 0);
    put32(out, 14 + 40);
    putInfoHeader(out, p.width, p.height, 24, pixelSize);
    for (int y = p.height - 1; y >= 0; --y) {
        size_t start = out.size();
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = p.argb[static_cast<size_t>(y * p.width + x)];
            out.push_back(static_cast<std::uint8_t>(c));
            out.push_back(static_cast<std::uint8_t>(c >> 8));
            out.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        // Fills the row with zeros up to the stride; start is needed because out already holds the
        // headers and earlier rows.
        out.resize(start + stride, 0);
    }
    return out;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps bytes that equal a line feed from being translated on platforms that do
    // so.
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // If the file could not be opened, the stream is already in a failed state, the write does
    // nothing and the result is false.
    return static_cast<bool>(file);
}

}  // namespace vorn::art
