#include "IconTable.h"

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "HandleTable.h"
#include "Raster.h"

namespace vorn::gdi {

namespace {

HandleTable<Icon>& table() {
    static auto* icons = new HandleTable<Icon>(0x00030000);
    return *icons;
}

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

}  // namespace

IconImage iconImageFromArgb(int width, int height, std::vector<std::uint32_t> argb) {
    IconImage image{width, height, std::move(argb), {}, true};
    image.mask.resize(image.argb.size());
    for (size_t i = 0; i < image.argb.size(); ++i) {
        image.mask[i] = (image.argb[i] >> 24) < 128 ? 1 : 0;
    }
    return image;
}

IconImage scaledImage(const IconImage& source, int width, int height) {
    if (source.width == width && source.height == height) return source;
    IconImage image{width, height, {}, {}, source.alpha};
    image.argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    image.mask.resize(image.argb.size());
    for (int y = 0; y < height; ++y) {
        int sy = y * source.height / height;
        for (int x = 0; x < width; ++x) {
            size_t from = static_cast<size_t>(sy * source.width + x * source.width / width);
            size_t to = static_cast<size_t>(y * width + x);
            image.argb[to] = source.argb[from];
            image.mask[to] = source.mask[from];
        }
    }
    return image;
}

HICON createIcon(std::vector<IconImage> images, bool shared) {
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
    table().eraseIf([](const Icon& icon) { return !icon.shared; });
}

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
    POINT at = dc.toDevice(x, y);
    RECT area{at.x, at.y, at.x + width, at.y + height};
    forEachSpan(dc, area, [&](Pixel* row, int x0, int x1, int rowY) {
        int sy = (rowY - at.y) * image.height / height;
        for (int px = x0; px < x1; ++px) {
            int sx = (px - at.x) * image.width / width;
            size_t i = static_cast<size_t>(sy * image.width + sx);
            row[px] = drawnPixel(row[px], image.argb[i], image.mask[i] != 0, image.alpha, flags);
        }
    });
}

}  // namespace vorn::gdi
