#include "CheckMarks.h"

#include <algorithm>
#include <cmath>

#include "../Api/Gdi.h"
#include "../Api/User.h"

namespace vorn::gdi {

namespace {

// The square of the shorter side, in the middle of rect.
RECT centredSquare(const RECT& rect) {
    LONG side = std::min(rect.right - rect.left, rect.bottom - rect.top);
    LONG left = rect.left + (rect.right - rect.left - side) / 2;
    LONG top = rect.top + (rect.bottom - rect.top - side) / 2;
    return RECT{left, top, left + side, top + side};
}

// The interior's colour: the window colour, or the face while pushed or inactive.
int interiorColor(UINT state) {
    bool face = (state & (DFCS_PUSHED | DFCS_INACTIVE)) != 0 ||
                ((state & DFCS_BUTTON3STATE) != 0 && (state & DFCS_CHECKED) != 0);
    return face ? COLOR_BTNFACE : COLOR_WINDOW;
}

int markColor(UINT state) {
    bool grey = (state & DFCS_INACTIVE) != 0 ||
                ((state & DFCS_BUTTON3STATE) != 0 && (state & DFCS_CHECKED) != 0);
    return grey ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
}

// The tick: seven columns of three pixels, down to the third column and up again, in a box of
// 96 dpi; a larger box has it drawn with blocks of as many pixels as it is times larger.
void drawTick(HDC hdc, const RECT& interior, int color) {
    constexpr int kColumnTop[7] = {2, 3, 4, 3, 2, 1, 0};
    constexpr LONG kInterior = 9;  // the box of 13 pixels inside its edge
    LONG k = std::max<LONG>(
        1, std::min(interior.right - interior.left, interior.bottom - interior.top) / kInterior);
    LONG left = (interior.left + interior.right - 7 * k) / 2;
    LONG top = (interior.top + interior.bottom - 7 * k) / 2;
    HBRUSH brush = GetSysColorBrush(color);
    for (int column = 0; column < 7; ++column) {
        RECT run{left + column * k, top + kColumnTop[column] * k, left + (column + 1) * k,
                 top + (kColumnTop[column] + 3) * k};
        IntersectRect(&run, &run, &interior);
        FillRect(hdc, &run, brush);
    }
}

}  // namespace

void CheckMark_DrawBox(HDC hdc, const RECT& rect, UINT state) {
    RECT box = centredSquare(rect);
    UINT flat = ((state & DFCS_FLAT) ? BF_FLAT : 0) | ((state & DFCS_MONO) ? BF_MONO : 0);
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | flat);
    FillRect(hdc, &box, GetSysColorBrush(interiorColor(state)));
    if (state & DFCS_CHECKED) drawTick(hdc, box, markColor(state));
}

void CheckMark_DrawRadio(HDC hdc, const RECT& rect, UINT state) {
    RECT box = centredSquare(rect);
    float radius = static_cast<float>(box.right - box.left) / 2.0f;
    float cx = static_cast<float>(box.left) + radius, cy = static_cast<float>(box.top) + radius;
    float dot = radius / 3.0f;
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            bool upperLeft = dx + dy < 0.0f;
            int color;
            if (r >= radius) {
                continue;  // outside: what was there stays
            } else if (r >= radius - 1.0f) {
                color = upperLeft ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
            } else if (r >= radius - 2.0f) {
                color = upperLeft ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
            } else if ((state & DFCS_CHECKED) != 0 && r < dot) {
                color = markColor(state);
            } else {
                color = interiorColor(state);
            }
            SetPixel(hdc, static_cast<int>(x), static_cast<int>(y), GetSysColor(color));
        }
    }
}

}  // namespace vorn::gdi
