/*
 * Draws 3D edges as nested one-pixel rings. Bevel_Draw picks the ring colours from the flags, and
 * drawRings paints them from the outside in, shrinking the rectangle by one after each. What
 * remains is the face, which is filled on request and returned to the caller.
 */
#include "Bevel.h"

#include "../Api/User.h"
#include "DeviceContext.h"
#include "Raster.h"

namespace vorn::gdi {

namespace {

struct Ring {
    int topLeft;
    int bottomRight;
};

RECT inset(const RECT& r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

// Changes r in place, so successive calls nest inside each other.
void drawRings(HDC hdc, RECT& r, std::initializer_list<Ring> rings) {
    for (const Ring& ring : rings) {
        Bevel_DrawRing(hdc, r, ring.topLeft, ring.bottomRight, BF_RECT);
        r = inset(r, 1);
    }
}

}  // namespace

void Bevel_DrawRing(HDC hdc, const RECT& rect, int topLeft, int bottomRight, UINT sides) {
    DeviceContext* dc = findDc(hdc);
    if (dc == nullptr || rectIsEmpty(rect)) return;
    RECT r = dc->toDevice(rect);
    Pixel light = pixelFromColor(GetSysColor(topLeft));
    Pixel dark = pixelFromColor(GetSysColor(bottomRight));
    // The light lines stop one pixel short, leaving the shared corners to the dark ones: in a 10
    // by 10 rectangle at 0,0 the pixels 9,0 and 0,9 are dark.
    if (sides & BF_TOP) fillRect(*dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
    if (sides & BF_LEFT) fillRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
    if (sides & BF_BOTTOM) fillRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
    if (sides & BF_RIGHT) fillRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
}

RECT Bevel_Draw(HDC hdc, const RECT& rect, UINT flags) {
    RECT r = rect;
    // The default frame combines with any one style below it. Of those styles only the first match
    // is drawn, so kBevelPushed wins over kBevelRaised. Default with raised takes three rings: 0
    // to 20 leaves a face of 3 to 17.
    if (flags & kBevelDefault) {
        drawRings(hdc, r, {{COLOR_3DDKSHADOW, COLOR_3DDKSHADOW}});
    }
    if (flags & kBevelPushed) {
        drawRings(hdc, r, {{COLOR_BTNSHADOW, COLOR_BTNSHADOW}});
    } else if (flags & kBevelRaised) {
        drawRings(hdc, r,
                  {{COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW}, {COLOR_3DLIGHT, COLOR_BTNSHADOW}});
    } else if (flags & kBevelSunken) {
        drawRings(hdc, r,
                  {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}, {COLOR_3DDKSHADOW, COLOR_3DLIGHT}});
    } else if (flags & kBevelThinRaised) {
        drawRings(hdc, r, {{COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW}});
    } else if (flags & kBevelThinSunken) {
        drawRings(hdc, r, {{COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT}});
    }
    if (flags & kBevelFill) {
        if (DeviceContext* dc = findDc(hdc)) {
            fillRect(*dc, dc->toDevice(r), pixelFromColor(GetSysColor(COLOR_BTNFACE)));
        }
    }
    return r;
}

}  // namespace vorn::gdi
