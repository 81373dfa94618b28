/*
 * Keeps icons behind handles and turns their images into pixels on a device context. Images come
 * in as ARGB with a mask derived from alpha, or resampled by scaledImage, and createIcon stores
 * them in one process-wide table that the find, erase and cleanup functions share. To draw, a
 * caller looks up the icon, lets bestImage pick an image and passes that to drawIconImage, which
 * scales it again by picking nearest pixels. Averaging happens only in scaledImage.
 */
#include "IconTable.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "HandleTable.h"
#include "Raster.h"

namespace vorn::gdi {

namespace {

// Allocated on first use and not deleted, so handles still resolve while static objects are being
// destroyed at exit.
HandleTable<Icon>& table() {
    static auto* icons = new HandleTable<Icon>(0x00030000);
    return *icons;
}

// With both flags, an alpha image is blended, while a masked one is XORed where the background
// shows: black leaves dst alone there and white inverts it. DI_IMAGE alone copies the colour and
// ignores mask and alpha. DI_MASK alone keeps dst where transparent and paints black elsewhere,
// which is the AND step of a two-pass draw.
Pixel drawnPixel(Pixel dst, std::uint32_t argb, bool transparent, bool alpha, UINT flags) {
    Pixel color = argb & 0xFFFFFFu;
    bool image = (flags & DI_IMAGE) != 0;
    bool mask = (flags & DI_MASK) != 0;
    if (image && mask) {
        if (alpha) return blendPixel(dst, color, argb >> 24);
        return transparent ? dst ^ color : color;
    }
    if (image) return color;
    return transparent ? dst : 0;
}

// The source pixels one picture pixel covers when a length of `to` pixels stands for `from`:
// the first and last one, with the share of each end that lies inside.
struct Span {
    int first;
    int last;
    float firstShare;
    float lastShare;
};

// Shrinking 3 pixels to 2 gives a scale of 1.5. Picture pixel 0 covers 0 to 1.5, so source pixels
// 0 and 1 with shares 1 and 0.5; pixel 1 covers 1.5 to 3, so pixels 1 and 2 with shares 0.5 and 1.
Span footprint(int at, int to, int from) {
    float scale = static_cast<float>(from) / static_cast<float>(to);
    float begin = static_cast<float>(at) * scale, end = static_cast<float>(at + 1) * scale;
    int first = static_cast<int>(begin);
    // The end is exclusive, hence ceil minus one; the cap at from - 1 stops float rounding from
    // reaching past the last source pixel.
    int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
    last = std::max(first, last);
    if (first == last) return Span{first, last, 1.0f, 1.0f};
    return Span{first, last, static_cast<float>(first + 1) - begin, end - static_cast<float>(last)};
}

float share(const Span& span, int i) {
    return i == span.first ? span.firstShare : i == span.last ? span.lastShare : 1.0f;
}

// The mean of the covered source pixels: colour weighted by opacity, so that what shows
// through does not darken the edge; the picture pixel shows through where more than half did.
std::pair<std::uint32_t, std::uint8_t> averaged(const IconImage& source, const Span& columns,
                                                const Span& rows) {
    float weight = 0, opaque = 0, red = 0, green = 0, blue = 0, alpha = 0;
    for (int sy = rows.first; sy <= rows.last; ++sy) {
        for (int sx = columns.first; sx <= columns.last; ++sx) {
            float w = share(columns, sx) * share(rows, sy);
            size_t i = static_cast<size_t>(sy * source.width + sx);
            std::uint32_t c = source.argb[i];
            // Without alpha the mask alone says whether a pixel counts, because the top byte of
            // argb carries no meaning there.
            float a = source.alpha ? static_cast<float>(c >> 24) / 255.0f
                                   : (source.mask[i] != 0 ? 0.0f : 1.0f);
            weight += w;
            opaque += w * a;
            alpha += w * static_cast<float>(c >> 24);
            red += w * a * static_cast<float>((c >> 16) & 0xFF);
            green += w * a * static_cast<float>((c >> 8) & 0xFF);
            blue += w * a * static_cast<float>(c & 0xFF);
        }
    }
    auto channel = [](float sum, float over) {
        return static_cast<std::uint32_t>(std::lround(std::min(255.0f, sum / over)));
    };
    bool through = opaque / weight < 0.5f;
    if (source.alpha) {
        // Nothing visible was covered, so there is no colour to average, and dividing by opaque
        // would divide by zero.
        if (opaque <= 0.0f) return {0u, 1};
        std::uint32_t color =
            channel(red, opaque) << 16 | channel(green, opaque) << 8 | channel(blue, opaque);
        // Colour is divided by opacity but alpha by area. One opaque red and one clear pixel in
        // equal shares give red 255 / 1 and alpha 255 / 2, rounded to 128: 0x80FF0000, still full
        // red. Opacity is exactly half, so the mask stays 0.
        return {channel(alpha, weight) << 24 | color, through ? 1 : 0};
    }
    // A masked picture is black where the background shows, so that it leaves it as it is.
    if (through) return {0xFF000000u, 1};
    return {0xFF000000u | channel(red, opaque) << 16 | channel(green, opaque) << 8 |
                channel(blue, opaque),
            0};
}

}  // namespace

IconImage iconImageFromArgb(int width, int height, std::vector<std::uint32_t> argb) {
    IconImage image{width, height, std::move(argb), {}, true};
    image.mask.resize(image.argb.size());
    for (size_t i = 0; i < image.argb.size(); ++i) {
        // Alpha 127 sets the mask and 128 clears it. The mask matters even for alpha images, as
        // drawing with DI_MASK alone reads it.
        image.mask[i] = (image.argb[i] >> 24) < 128 ? 1 : 0;
    }
    return image;
}

// The result keeps the source's alpha mode, so it is drawn by the same rule as the original.
IconImage scaledImage(const IconImage& source, int width, int height) {
    if (source.width == width && source.height == height) return source;
    IconImage image{width, height, {}, {}, source.alpha};
    image.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    image.mask.resize(image.argb.size());
    for (int y = 0; y < height; ++y) {
        Span rows = footprint(y, height, source.height);
        for (int x = 0; x < width; ++x) {
            Span columns = footprint(x, width, source.width);
            size_t to = static_cast<size_t>(y * width + x);
            // Copying keeps colour and mask exact, including masked pixels that are not black and
            // would invert the background; averaging would turn those black.
            if (columns.first == columns.last && rows.first == rows.last) {
                // Inside one source pixel, as when a picture grows by a whole factor.
                size_t from = static_cast<size_t>(rows.first * source.width + columns.first);
                image.argb[to] = source.argb[from];
                image.mask[to] = source.mask[from];
                continue;
            }
            std::tie(image.argb[to], image.mask[to]) = averaged(source, columns, rows);
        }
    }
    return image;
}

HICON createIcon(std::vector<IconImage> images, bool shared) {
    // The table hands out 0 when it cannot take the icon, which becomes a null handle plus the
    // last error.
    std::uint32_t value = table().add(std::make_unique<Icon>(Icon{std::move(images), shared}));
    if (value == 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return handleOf<HICON>(value);
}

const Icon* findIcon(HICON icon) {
    return table().find(handleBits(icon));
}

bool eraseIcon(HICON icon) {
    return table().erase(handleBits(icon));
}

void deleteIconsForTests() {
    // Shared icons survive, so handles to system icons held elsewhere stay usable.
    table().eraseIf([](const Icon& icon) { return !icon.shared; });
}

// The icon must have at least one image, since the search starts from the first. With 32 and 16
// stored, a request for 24 picks 32 as the smallest larger one, and 48 also picks 32 as the
// largest available. Ties keep the earlier image. The reference points into the icon and lives no
// longer than it.
const IconImage& bestImage(const Icon& icon, int width, int height) {
    const IconImage* best = &icon.images.front();
    auto rank = [&](const IconImage& image) {
        if (image.width == width && image.height == height) return 0;
        return image.width >= width && image.height >= height ? 1 : 2;
    };
    for (const IconImage& image : icon.images) {
        int r = rank(image);
        int bestRank = rank(*best);
        bool better = r < bestRank || (r == bestRank && r == 1 && image.width < best->width) ||
                      (r == bestRank && r == 2 && image.width > best->width);
        if (better) best = &image;
    }
    return *best;
}

void drawIconImage(DeviceContext& dc, int x, int y, const IconImage& image, int width, int height,
                   UINT flags) {
    if (width <= 0 || height <= 0 || image.width <= 0 || image.height <= 0) return;
    // Only the origin is mapped to device coordinates; width and height are taken as device
    // pixels.
    POINT at = dc.toDevice(x, y);
    RECT area{at.x, at.y, at.x + width, at.y + height};
    forEachSpan(dc, area, [&](Pixel* row, int x0, int x1, int rowY) {
        // Spans are cut to area, so rowY - at.y stays below height and sy below image.height. A
        // 32-row image drawn 16 high reads source row 10 for row 5.
        int sy = (rowY - at.y) * image.height / height;
        for (int px = x0; px < x1; ++px) {
            int sx = (px - at.x) * image.width / width;
            size_t i = static_cast<size_t>(sy * image.width + sx);
            row[px] = drawnPixel(row[px], image.argb[i], image.mask[i] != 0, image.alpha, flags);
        }
    });
}

}  // namespace vorn::gdi
