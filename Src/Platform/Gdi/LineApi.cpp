// Lines and single pixels: LineTo from the current position, SetPixel, GetPixel.
#include <cstdlib>

#include "../Api/Kernel.h"
#include "GdiObjects.h"
#include "Raster.h"

using vorn::gdi::DeviceContext;

namespace {

// Sets the last error here, so each entry point only has to return its own failure value.
DeviceContext* lookup(HDC hdc) {
    DeviceContext* dc = vorn::gdi::findDc(hdc);
    if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Bresenham from a to b, b itself left out as GDI does; a wide pen stamps a square per point.
void drawLine(DeviceContext& dc, POINT a, POINT b, int width, vorn::gdi::Pixel pixel) {
    // dx is kept positive and dy negative, so error can be compared with both. From (0,0) to (4,2)
    // the values are 4, -2 and 2, and the points drawn are (0,0), (1,1), (2,1) and (3,2).
    int dx = std::abs(b.x - a.x);
    int dy = -std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1;
    int sy = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    // An even width puts the extra pixel right and below: width 4 reaches 1 before the point and 2
    // after.
    int before = (width - 1) / 2;
    POINT p = a;
    while (p.x != b.x || p.y != b.y) {
        if (width <= 1) {
            vorn::gdi::setPixel(dc, p.x, p.y, pixel);
        } else {
            int x0 = p.x - before;
            int y0 = p.y - before;
            vorn::gdi::fillRect(dc, RECT{x0, y0, x0 + width, y0 + width}, pixel);
        }
        // Taken once before either step, because both tests must see the same error; when both
        // pass, the point moves diagonally.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            p.x += sx;
        }
        if (twice <= dx) {
            error += dx;
            p.y += sy;
        }
    }
}

}  // namespace

BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr) return FALSE;
    const vorn::gdi::Pen* pen = vorn::gdi::findObjectOf<vorn::gdi::Pen>(dc->pen());
    if (pen != nullptr && pen->style != PS_NULL) {
        drawLine(*dc, dc->toDevice(dc->position.x, dc->position.y), dc->toDevice(x, y), pen->width,
                 vorn::gdi::pixelFromColor(pen->color));
    }
    // The position is kept in logical units and moves even when the pen is missing or PS_NULL, so
    // a following LineTo starts from the right place.
    dc->position = POINT{x, y};
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr) return CLR_INVALID;
    POINT p = dc->toDevice(x, y);
    // setPixel drops clipped pixels silently, so the test is made here to report them as
    // CLR_INVALID.
    if (!dc->target || !dc->clip.contains(p.x, p.y)) return CLR_INVALID;
    vorn::gdi::setPixel(*dc, p.x, p.y, vorn::gdi::pixelFromColor(color));
    return color & 0x00FFFFFFu;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr) return CLR_INVALID;
    POINT p = dc->toDevice(x, y);
    std::optional<vorn::gdi::Pixel> pixel = vorn::gdi::getPixel(*dc, p.x, p.y);
    // An empty result means no target or a point outside the clip region.
    return pixel ? vorn::gdi::colorFromPixel(*pixel) : CLR_INVALID;
}
