// The pixel work beneath every drawing call: device coordinates of the context's target, cut to
// its clip region. Nothing here knows brushes or fonts.
#pragma once

#include <cstdint>
#include <optional>

#include "DeviceContext.h"

namespace vorn::gdi {

void fillRect(DeviceContext& dc, const RECT& device, Pixel pixel);
void xorRect(DeviceContext& dc, const RECT& device, Pixel mask);  // DSTINVERT: mask 0xFFFFFF
void setPixel(DeviceContext& dc, int x, int y, Pixel pixel);
std::optional<Pixel> getPixel(const DeviceContext& dc, int x, int y);

// An 8-bit coverage map (glyphs) at x, y, in one colour.
void blendCoverage(DeviceContext& dc, int x, int y, int width, int height,
                   const std::uint8_t* coverage, int pitch, Pixel pixel);

// Premultiplied 0xAARRGGBB pixels (colour glyphs) laid over what is there.
void blendPremultiplied(DeviceContext& dc, int x, int y, int width, int height,
                        const std::uint32_t* pixels, int pitch);

// Calls span(row, x0, x1, y) for every clipped piece of a device rectangle, row pointing at the
// target's row y.
template <typename Span>
void forEachSpan(DeviceContext& dc, const RECT& device, Span span) {
    if (!dc.target) return;
    for (const RECT& clip : dc.clip.rects()) {
        RECT r = rectIntersection(clip, device);
        dc.target->touch(r);
        for (int y = r.top; y < r.bottom; ++y) span(dc.target->row(y), r.left, r.right, y);
    }
}

}  // namespace vorn::gdi
