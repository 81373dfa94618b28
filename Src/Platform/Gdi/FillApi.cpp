// Rectangles: PatBlt, FillRect, FrameRect, InvertRect and Rectangle.
#include <algorithm>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "GdiObjects.h"
#include "Raster.h"

using vorn::gdi::DeviceContext;
using vorn::gdi::pixelFromColor;

namespace {

// Sets the last error itself, so callers only have to return their own failure value when it gives
// null.
DeviceContext* lookup(HDC hdc) {
    DeviceContext* dc = vorn::gdi::findDc(hdc);
    if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

// Puts the corners in order, so that a negative extent still names an area: PatBlt with x 10 and w
// -4 passes 10 and 6, and gets left 6 and right 10.
RECT normalised(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                std::max(top, bottom)};
}

// The four one-pixel-or-wider sides of a device rectangle, inside it.
void frame(DeviceContext& dc, const RECT& r, int width, vorn::gdi::Pixel pixel) {
    // Caps the width at half the shorter side plus one, which is enough to cover the whole
    // rectangle and never exceeds that side. For 10 by 6 and width 5, w is 4: the top band takes
    // rows 0 to 3 and the bottom one rows 2 to 5. This holds for rectangles that are not empty,
    // which both callers check first.
    int w = std::min(width, std::max(1, std::min(r.right - r.left, r.bottom - r.top) / 2 + 1));
    vorn::gdi::fillRect(dc, RECT{r.left, r.top, r.right, r.top + w}, pixel);
    vorn::gdi::fillRect(dc, RECT{r.left, r.bottom - w, r.right, r.bottom}, pixel);
    // The side strips start below the top band and end above the bottom one, as those two already
    // cover the corners.
    vorn::gdi::fillRect(dc, RECT{r.left, r.top + w, r.left + w, r.bottom - w}, pixel);
    vorn::gdi::fillRect(dc, RECT{r.right - w, r.top + w, r.right, r.bottom - w}, pixel);
}

}  // namespace

BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr) return FALSE;
    RECT r = dc->toDevice(normalised(x, y, x + w, y + h));
    std::optional<COLORREF> brush = vorn::gdi::brushColor(dc->brush());
    switch (rop) {
        // A brush that yields no colour paints nothing, yet the call succeeds. Only PATCOPY and
        // PATINVERT depend on the brush; the other operations use fixed pixel values.
        case PATCOPY:
            if (brush) vorn::gdi::fillRect(*dc, r, pixelFromColor(*brush));
            return TRUE;
        case PATINVERT:
            if (brush) vorn::gdi::xorRect(*dc, r, pixelFromColor(*brush));
            return TRUE;
        case DSTINVERT: vorn::gdi::xorRect(*dc, r, 0xFFFFFF); return TRUE;
        case BLACKNESS: vorn::gdi::fillRect(*dc, r, 0x000000); return TRUE;
        case WHITENESS: vorn::gdi::fillRect(*dc, r, 0xFFFFFF); return TRUE;
        default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
    }
}

int WINAPI FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || rect == nullptr) return 0;
    // The handle is checked apart from its colour, since the two cases differ: something that is
    // not a brush fails with 0, while a brush without a colour draws nothing and returns 1.
    if (!vorn::gdi::isBrush(brush)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (std::optional<COLORREF> color = vorn::gdi::brushColor(brush)) {
        vorn::gdi::fillRect(*dc, dc->toDevice(*rect), pixelFromColor(*color));
    }
    return 1;
}

int WINAPI FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || rect == nullptr) return 0;
    if (!vorn::gdi::isBrush(brush)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    RECT r = dc->toDevice(*rect);
    std::optional<COLORREF> color = vorn::gdi::brushColor(brush);
    if (color && !vorn::gdi::rectIsEmpty(r)) frame(*dc, r, 1, pixelFromColor(*color));
    return 1;
}

BOOL WINAPI InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr || rect == nullptr) return FALSE;
    // XOR with 0xFFFFFF flips all 24 colour bits, so 0xC0C0C0 becomes 0x3F3F3F and a second call
    // brings it back.
    vorn::gdi::xorRect(*dc, dc->toDevice(*rect), 0xFFFFFF);
    return TRUE;
}

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = lookup(hdc);
    if (dc == nullptr) return FALSE;
    RECT r = dc->toDevice(normalised(left, top, right, bottom));
    const vorn::gdi::Pen* pen = vorn::gdi::findObjectOf<vorn::gdi::Pen>(dc->pen());
    // A pen handle that finds no Pen object counts as no outline, just like PS_NULL, and the fill
    // then reaches the rectangle's edges.
    bool outlined = pen != nullptr && pen->style != PS_NULL;
    int inset = outlined ? pen->width : 0;
    if (std::optional<COLORREF> brush = vorn::gdi::brushColor(dc->brush())) {
        // The fill is moved in by the pen width to leave room for the outline: 20 by 10 with a pen
        // of width 2 fills 16 by 6. Fill and outline do not depend on each other, so either can be
        // left out.
        RECT inside{r.left + inset, r.top + inset, r.right - inset, r.bottom - inset};
        vorn::gdi::fillRect(*dc, inside, pixelFromColor(*brush));
    }
    // FIXME: a wide pen lies inside the rectangle, as PS_INSIDEFRAME does, not across its edge.
    if (outlined && !vorn::gdi::rectIsEmpty(r))
        frame(*dc, r, pen->width, pixelFromColor(pen->color));
    return TRUE;
}
