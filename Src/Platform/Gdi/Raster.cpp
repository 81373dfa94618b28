/*
 * Writes pixels into a context's target. The area operations hand a device rectangle and a per-row
 * function to forEachSpan, which clips, marks the touched area and supplies the row pointers; the
 * single-pixel functions check target and clip themselves. Without a target, nothing is drawn.
 */
#include "Raster.h"

#include <algorithm>

namespace vorn::gdi {

void fillRect(DeviceContext& dc, const RECT& device, Pixel pixel) {
    forEachSpan(dc, device,
                [pixel](Pixel* row, int x0, int x1, int) { std::fill(row + x0, row + x1, pixel); });
}

// Applying the same mask twice restores the pixels.
void xorRect(DeviceContext& dc, const RECT& device, Pixel mask) {
    forEachSpan(dc, device, [mask](Pixel* row, int x0, int x1, int) {
        for (int x = x0; x < x1; ++x) row[x] ^= mask;
    });
}

void setPixel(DeviceContext& dc, int x, int y, Pixel pixel) {
    if (dc.target && dc.clip.contains(x, y)) {
        dc.target->row(y)[x] = pixel;
        // This path bypasses forEachSpan, so it has to record the touched area itself.
        dc.target->touch(RECT{x, y, x + 1, y + 1});
    }
}

std::optional<Pixel> getPixel(const DeviceContext& dc, int x, int y) {
    if (!dc.target || !dc.clip.contains(x, y)) return std::nullopt;
    return dc.target->row(y)[x];
}

void blendCoverage(DeviceContext& dc, int x, int y, int width, int height,
                   const std::uint8_t* coverage, int pitch, Pixel pixel) {
    RECT area{x, y, x + width, y + height};
    forEachSpan(dc, area, [&](Pixel* row, int x0, int x1, int rowY) {
        // Clipping may start the span inside the map, so the source skips the same rows and
        // columns; pitch counts bytes here.
        const std::uint8_t* source = coverage + (rowY - y) * pitch + (x0 - x);
        for (int px = x0; px < x1; ++px, ++source) {
            if (unsigned a = *source) row[px] = blendPixel(row[px], pixel, a);
        }
    });
}

void blendPremultiplied(DeviceContext& dc, int x, int y, int width, int height,
                        const std::uint32_t* pixels, int pitch) {
    RECT area{x, y, x + width, y + height};
    forEachSpan(dc, area, [&](Pixel* row, int x0, int x1, int rowY) {
        const std::uint32_t* source = pixels + (rowY - y) * pitch + (x0 - x);
        for (int px = x0; px < x1; ++px, ++source) {
            unsigned alpha = *source >> 24;
            if (alpha == 0) continue;
            // The source is already multiplied by its alpha, so only the pixel beneath is scaled.
            // With alpha 128, a channel of 255 beneath becomes 127, and adding a source channel of
            // at most 128 cannot carry into its neighbour.
            unsigned keep = 255 - alpha;
            Pixel under = row[px];
            unsigned rb = (((under & 0xFF00FFu) * keep + 0x800080u) >> 8) & 0xFF00FFu;
            unsigned g = (((under & 0x00FF00u) * keep + 0x008000u) >> 8) & 0x00FF00u;
            row[px] = (rb + (*source & 0xFF00FFu)) | (g + (*source & 0x00FF00u));
        }
    });
}

}  // namespace vorn::gdi
