/*
 * Builds pictures from the pixel buffers that top-level windows keep and writes them as PNG files.
 * The screen picture starts as plain desktop colour and takes the visible windows from bottom to
 * top, so later copies cover earlier ones. A single window's picture is cut out of its top-level
 * window's buffer. Both go through the same clipped copy.
 */
#include "WindowCapture.h"

#include <algorithm>

#include "../Gdi/PngFile.h"
#include "../Host/Host.h"
#include "WindowGeometry.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// Copies pixels with their top left corner at the given point, cut to the target. A source 100
// wide at x = -30 gives x0 = 0 and x1 = 70 on a wider target, so each row is read from its column
// 30 on.
void blit(gdi::PixelBuffer& screen, const gdi::PixelBuffer& pixels, POINT at) {
    int x0 = std::max(0, static_cast<int>(at.x));
    int x1 = std::min(screen.width, at.x + pixels.width);
    for (int y = std::max(0, static_cast<int>(at.y));
         y < std::min(screen.height, at.y + pixels.height); ++y) {
        if (x0 >= x1) break;
        const gdi::Pixel* from = pixels.row(y - at.y) + (x0 - at.x);
        std::copy(from, from + (x1 - x0), screen.row(y) + x0);
    }
}

}  // namespace

gdi::PixelBuffer composeScreen() {
    SIZE size = host::current().screenSize();
    gdi::PixelBuffer screen(size.cx, size.cy, gdi::pixelFromColor(GetSysColor(COLOR_DESKTOP)));
    // Topmost windows stand above the rest, each group bottom to top.
    for (bool topmost : {false, true}) {
        for (HWND hwnd : windows().topLevel()) {
            const Window* window = windows().find(hwnd);
            if (window == nullptr || !window->visible() || !window->surface ||
                ((window->exStyle & WS_EX_TOPMOST) != 0) != topmost) {
                continue;
            }
            blit(screen, *window->surface, POINT{window->rect.left, window->rect.top});
        }
    }
    return screen;
}

bool captureWindowPng(HWND hwnd, const std::string& path) {
    Window* window = windows().find(hwnd);
    if (window == nullptr || !topLevelOf(*window).surface) {
        return false;
    }
    // A child is its part of its top-level window's buffer.
    POINT origin = surfaceOriginOfWindow(*window);
    gdi::PixelBuffer part(window->rect.right - window->rect.left,
                          window->rect.bottom - window->rect.top);
    // The negated origin brings the window's corner to (0, 0). For a child at (20, 40) in the
    // buffer, blit skips 20 columns and 40 rows.
    blit(part, *topLevelOf(*window).surface, POINT{-origin.x, -origin.y});
    return gdi::writePng(path, part);
}

bool captureScreenPng(const std::string& path) {
    return gdi::writePng(path, composeScreen());
}

}  // namespace vorn::user
