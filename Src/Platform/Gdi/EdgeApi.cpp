// DrawEdge, DrawFrameControl and DrawFocusRect on the bevel painter.
#include <optional>

#include "../Api/Kernel.h"
#include "../Api/User.h"
#include "Bevel.h"
#include "CheckMarks.h"
#include "Raster.h"

namespace {

// Both members are system colour indices (COLOR_*), not RGB values; DrawEdge hands them on to
// Bevel_DrawRing as they are.
struct RingColors {
    int topLeft;
    int bottomRight;
};

// The colours of a ring for each edge bit, plain and BF_SOFT (push buttons have the highlights
// swapped), with what BF_FLAT and BF_MONO make of either ring.
struct EdgeRings {
    UINT raised;
    RingColors raisedPlain, raisedSoft;
    UINT sunken;
    RingColors sunkenPlain, sunkenSoft;
    RingColors flat, mono;
};

// The values are matched to the fields of EdgeRings by position, so swapping two RingColors fields
// there would swap the colours here and still compile.
constexpr EdgeRings kOuter{BDR_RAISEDOUTER,
                           {COLOR_3DLIGHT, COLOR_3DDKSHADOW},
                           {COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW},
                           BDR_SUNKENOUTER,
                           {COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT},
                           {COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT},
                           {COLOR_BTNSHADOW, COLOR_BTNSHADOW},
                           {COLOR_WINDOWFRAME, COLOR_WINDOWFRAME}};
constexpr EdgeRings kInner{BDR_RAISEDINNER,
                           {COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW},
                           {COLOR_3DLIGHT, COLOR_BTNSHADOW},
                           BDR_SUNKENINNER,
                           {COLOR_3DDKSHADOW, COLOR_3DLIGHT},
                           {COLOR_BTNSHADOW, COLOR_3DLIGHT},
                           {COLOR_BTNFACE, COLOR_BTNFACE},
                           {COLOR_WINDOW, COLOR_WINDOW}};

// Gives nothing when the edge has neither of this ring's bits, which tells DrawEdge to skip the
// ring and leave its pixel to what lies inside. The order of the tests sets the precedence:
// BF_MONO beats BF_FLAT, both beat BF_SOFT, and the raised bit wins if the sunken one is set too.
std::optional<RingColors> ringColors(const EdgeRings& rings, UINT edge, UINT flags) {
    bool soft = (flags & BF_SOFT) != 0;
    if ((edge & (rings.raised | rings.sunken)) == 0) return std::nullopt;
    if (flags & BF_MONO) return rings.mono;
    if (flags & BF_FLAT) return rings.flat;
    if (edge & rings.raised) return soft ? rings.raisedSoft : rings.raisedPlain;
    return soft ? rings.sunkenSoft : rings.sunkenPlain;
}

// The rectangle with the sides in the mask moved in by one.
RECT shrink(const RECT& r, UINT sides) {
    return RECT{r.left + ((sides & BF_LEFT) ? 1 : 0), r.top + ((sides & BF_TOP) ? 1 : 0),
                r.right - ((sides & BF_RIGHT) ? 1 : 0), r.bottom - ((sides & BF_BOTTOM) ? 1 : 0)};
}

}  // namespace

BOOL WINAPI DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
    if (vorn::gdi::findDc(hdc) == nullptr || rect == nullptr) {
        SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    RECT r = *rect;
    UINT sides = flags & BF_RECT;
    // The outer ring has to come first, as each ring drawn shrinks r for what follows. EDGE_RAISED
    // with BF_RECT on {0,0,20,10} draws the outer ring there, the inner one on {1,1,19,9} and
    // leaves {2,2,18,8}. With BDR_SUNKENOUTER alone only one step is taken, leaving {1,1,19,9}.
    for (auto ring : {ringColors(kOuter, edge, flags), ringColors(kInner, edge, flags)}) {
        if (!ring) continue;
        vorn::gdi::Bevel_DrawRing(hdc, r, ring->topLeft, ring->bottomRight, sides);
        r = shrink(r, sides);
    }
    // Fills only what the rings left over, so it must follow the loop or r would still include the
    // border.
    if (flags & BF_MIDDLE) {
        FillRect(hdc, &r, GetSysColorBrush((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    // The caller's rectangle changes only here; without BF_ADJUST all the shrinking stays in the
    // local copy.
    if (flags & BF_ADJUST) *rect = r;
    return TRUE;
}

BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
    if (vorn::gdi::findDc(hdc) == nullptr || rect == nullptr) {
        SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // FIXME: the radio image and mask, caption buttons, scroll arrows and menu marks.
    UINT kind = state & 0x1F;
    // kind holds only the low five bits of state, so flags such as DFCS_PUSHED above them do not
    // disturb the comparison. DFCS_BUTTONCHECK is 0, so a state with none of those bits set is a
    // check box.
    if (type == DFC_BUTTON && (kind == DFCS_BUTTONCHECK || kind == DFCS_BUTTON3STATE)) {
        vorn::gdi::CheckMark_DrawBox(hdc, *rect, state);
        return TRUE;
    }
    if (type == DFC_BUTTON && kind == DFCS_BUTTONRADIO) {
        vorn::gdi::CheckMark_DrawRadio(hdc, *rect, state);
        return TRUE;
    }
    if (type != DFC_BUTTON || kind != DFCS_BUTTONPUSH) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    UINT bevel = vorn::gdi::kBevelFill;
    // Pushed or checked is tested first, so a flat button that is held down is drawn pushed, not
    // thin raised.
    if (state & (DFCS_PUSHED | DFCS_CHECKED)) {
        bevel |= vorn::gdi::kBevelPushed;
    } else if (state & (DFCS_FLAT | DFCS_MONO)) {
        bevel |= vorn::gdi::kBevelThinRaised;
    } else {
        bevel |= vorn::gdi::kBevelRaised;
    }
    RECT face = vorn::gdi::Bevel_Draw(hdc, *rect, bevel);
    if (state & DFCS_ADJUSTRECT) *rect = face;
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC hdc, const RECT* rect) {
    vorn::gdi::DeviceContext* dc = vorn::gdi::findDc(hdc);
    if (dc == nullptr || rect == nullptr) {
        SetLastError(rect == nullptr ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Every other pixel of the outline inverted, so that drawing it again takes it away.
    RECT r = dc->toDevice(*rect);
    // Counting from the rectangle's own corner makes the same rectangle hit the same pixels each
    // time. A 4 by 3 rectangle gets dots at (0,0), (2,0), (3,1), (0,2) and (2,2), relative to that
    // corner.
    auto dot = [&](int x, int y) {
        if (((x - r.left) + (y - r.top)) % 2 == 0) {
            vorn::gdi::xorRect(*dc, RECT{x, y, x + 1, y + 1}, 0xFFFFFF);
        }
    };
    // No pixel may be visited twice, because a second XOR would undo the first. The rows therefore
    // own the corners, the columns below run only between them, and the two checks stop a
    // rectangle one pixel high or wide from having its single line drawn as both sides.
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1, y);
    }
    return TRUE;
}
