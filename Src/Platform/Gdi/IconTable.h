// Icons: one or more images of a picture (32 x 32 and 16 x 16 for the stock icons), each with its
// ARGB pixels and the mask that lets the background show through. A loader makes icons from ARGB
// pixels with createIcon; image lists keep IconImages of their own.
#pragma once

#include <cstdint>
#include <vector>

#include "../Api/Types.h"
#include "DeviceContext.h"

namespace vorn::gdi {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, alpha not premultiplied
    std::vector<std::uint8_t> mask;   // 1 where the background shows (the AND mask)
    bool alpha = false;               // blend by argb's alpha; otherwise the mask decides
};

// An image whose mask follows its alpha: fully see-through below half.
IconImage iconImageFromArgb(int width, int height, std::vector<std::uint32_t> argb);
IconImage scaledImage(const IconImage& image, int width, int height);

struct Icon {
    std::vector<IconImage> images;  // the first is the icon's own size
    bool shared = false;            // a system icon: DestroyIcon leaves it
};

// NULL with ERROR_NOT_ENOUGH_MEMORY when the table is full.
HICON createIcon(std::vector<IconImage> images, bool shared = false);
const Icon* findIcon(HICON icon);
bool eraseIcon(HICON icon);
void deleteIconsForTests();

// The image that suits a size best: the same size, else the smallest larger one, else the
// largest.
const IconImage& bestImage(const Icon& icon, int width, int height);

// Draws at logical x, y, scaled to width x height, with DI_IMAGE and DI_MASK from flags.
void drawIconImage(DeviceContext& dc, int x, int y, const IconImage& image, int width, int height,
                   UINT flags);

}  // namespace vorn::gdi
