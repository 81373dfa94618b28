#include "Raster.h"

#include <algorithm>

namespace vorn::gdi {

void fillRect(DeviceContext& dc, const RECT& device, Pixel pixel) {
    forEachSpan(dc, device,
                [pixel](Pixel* row, int x0, int x1, int) { std::fill(row + x0, row + x1, pixel); });
}

void xorRect(DeviceContext& dc, const RECT& device, Pixel mask) {
    forEachSpan(dc, device, [mask](Pixel* row, int x0, int x1, int) {
        for (int x = x0; x < x1; ++x) row[x] ^= mask;
    });
}

void setPixel(DeviceContext& dc, int x, int y, Pixel pixel) {
    if (dc.target && dc.clip.contains(x, y)) dc.target->row(y)[x] = pixel;
}

std::optional<Pixel> getPixel(const DeviceContext& dc, int x, int y) {
    if (!dc.target || !dc.clip.contains(x, y)) return std::nullopt;
    return dc.target->row(y)[x];
}

void blendCoverage(DeviceContext& dc, int x, int y, int width, int height,
                   const std::uint8_t* coverage, int pitch, Pixel pixel) {
    RECT area{x, y, x + width, y + height};
    forEachSpan(dc, area, [&](Pixel* row, int x0, int x1, int rowY) {
        const std::uint8_t* source = coverage + (rowY - y) * pitch + (x0 - x);
        for (int px = x0; px < x1; ++px, ++source) {
            if (unsigned a = *source) row[px] = blendPixel(row[px], pixel, a);
        }
    });
}

}  // namespace vorn::gdi
