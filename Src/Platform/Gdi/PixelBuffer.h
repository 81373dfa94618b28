// A surface GDI draws into: 32-bit pixels, 0x00RRGGBB, rows top to bottom. Each top-level window
// owns one; icons and captures use the same layout.
#pragma once

#include <cstdint>
#include <vector>

#include "../Api/Types.h"

namespace vorn::gdi {

using Pixel = std::uint32_t;

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h, Pixel fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill) {}

    Pixel* row(int y) {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    const Pixel* row(int y) const {
        return pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // The part drawn into since the host was last handed the pixels.
    RECT touched{};
    void touch(const RECT& r) {
        if (r.right <= r.left || r.bottom <= r.top) return;
        if (touched.right <= touched.left || touched.bottom <= touched.top) {
            touched = r;
            return;
        }
        touched = RECT{r.left < touched.left ? r.left : touched.left,
                       r.top < touched.top ? r.top : touched.top,
                       r.right > touched.right ? r.right : touched.right,
                       r.bottom > touched.bottom ? r.bottom : touched.bottom};
    }
};

// COLORREF is 0x00BBGGRR; a pixel is 0x00RRGGBB.
constexpr Pixel pixelFromColor(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF colorFromPixel(Pixel p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

// Mixes src over dst with coverage a (0..255).
inline Pixel blendPixel(Pixel dst, Pixel src, unsigned a) {
    if (a >= 255) return src;
    if (a == 0) return dst;
    unsigned inv = 255 - a;
    unsigned rb = ((src & 0xFF00FFu) * a + (dst & 0xFF00FFu) * inv + 0x800080u) >> 8;
    unsigned g = ((src & 0x00FF00u) * a + (dst & 0x00FF00u) * inv + 0x008000u) >> 8;
    return (rb & 0xFF00FFu) | (g & 0x00FF00u);
}

}  // namespace vorn::gdi
