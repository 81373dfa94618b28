/*
 * Decodes PNG files into straight ARGB pixels and resamples pictures into a centred square.
 * Resampling works on one axis at a time: the weights for both axes are computed once, source rows
 * are resized into a float buffer, and the columns of that buffer give the final pixels. Colours
 * are averaged premultiplied by alpha, so that clear pixels lend no colour to the edges, and
 * return to straight alpha only at the end.
 */
#include "IconPicture.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace vorn::shell {

namespace {

// A destination pixel's share of each source pixel it covers along one axis.
struct Tap {
    int index;
    float weight;
};

std::vector<std::vector<Tap>> tapsOf(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    double scale = static_cast<double>(from) / to;
    for (int i = 0; i < to; ++i) {
        double low = i * scale;
        // Rounding may carry the last edge past the source, hence the bound.
        double high = std::min<double>((i + 1) * scale, from);
        double covered = high - low;
        for (int s = static_cast<int>(low); s < from && s < high; ++s) {
            double part = std::min<double>(high, s + 1) - std::max<double>(low, s);
            if (part > 0)
                taps[static_cast<size_t>(i)].push_back({s, static_cast<float>(part / covered)});
        }
    }
    return taps;
}

using Premultiplied = std::array<float, 4>;  // alpha, and red, green, blue times alpha

Premultiplied premultiplied(std::uint32_t argb) {
    float a = static_cast<float>(argb >> 24) / 255.0f;
    return {a, a * static_cast<float>((argb >> 16) & 0xFF),
            a * static_cast<float>((argb >> 8) & 0xFF), a * static_cast<float>(argb & 0xFF)};
}

std::uint32_t straight(const Premultiplied& p) {
    // Without alpha there is no colour to recover, and the division below needs a nonzero alpha.
    // Half opaque red and half clear sums to {0.5, 127.5, 0, 0} and gives 0x80FF0000.
    if (p[0] <= 0.0f) return 0;
    auto channel = [&](float value) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(value / p[0]), 0L, 255L));
    };
    auto alpha = static_cast<std::uint32_t>(std::clamp(std::lround(p[0] * 255.0f), 0L, 255L));
    return (alpha << 24) | (channel(p[1]) << 16) | (channel(p[2]) << 8) | channel(p[3]);
}

}  // namespace

std::optional<Picture> readPngPicture(const std::string& path) {
    png_image image;
    // libpng's simplified reader requires a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
    // Only the header has been read so far, so an oversized picture is refused before its pixel
    // buffer is allocated.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide) {
        png_image_free(&image);
        return std::nullopt;
    }
    // Must follow the begin call, which fills in the file's own format, and precede
    // PNG_IMAGE_SIZE, which depends on it. libpng converts palette, grey and 16-bit files to these
    // four bytes.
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
        // Assembled by shifts, so the value is the same on either byte order.
        picture.argb[i] = (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) |
                          (std::uint32_t{p[2]} << 8) | p[3];
    }
    return picture;
}

Picture fittedPicture(const Picture& picture, int size) {
    if (picture.width == size && picture.height == size) return picture;
    Picture fitted{size, size, std::vector<std::uint32_t>(static_cast<size_t>(size) * size, 0)};
    if (picture.width <= 0 || picture.height <= 0 || size <= 0) return fitted;
    double scale = std::min(static_cast<double>(size) / picture.width,
                            static_cast<double>(size) / picture.height);
    int width = std::clamp(static_cast<int>(std::lround(picture.width * scale)), 1, size);
    int height = std::clamp(static_cast<int>(std::lround(picture.height * scale)), 1, size);
    auto across = tapsOf(picture.width, width);
    auto down = tapsOf(picture.height, height);
    // Across each source row first, then down each column.
    std::vector<Premultiplied> rows(static_cast<size_t>(picture.height) * width);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* source = &picture.argb[static_cast<size_t>(y) * picture.width];
        for (int x = 0; x < width; ++x) {
            Premultiplied sum{};
            for (const Tap& tap : across[static_cast<size_t>(x)]) {
                Premultiplied p = premultiplied(source[tap.index]);
                for (size_t c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
            }
            rows[static_cast<size_t>(y) * width + x] = sum;
        }
    }
    // An odd remainder goes to the right and bottom: a width of 21 in 32 leaves 5 columns on the
    // left and 6 on the right.
    int left = (size - width) / 2;
    int top = (size - height) / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Premultiplied sum{};
            for (const Tap& tap : down[static_cast<size_t>(y)]) {
                const Premultiplied& p = rows[static_cast<size_t>(tap.index) * width + x];
                for (size_t c = 0; c < 4; ++c) sum[c] += p[c] * tap.weight;
            }
            fitted.argb[static_cast<size_t>(top + y) * size + left + x] = straight(sum);
        }
    }
    return fitted;
}

}  // namespace vorn::shell
