/*
 * Computes rectangles, margins and zones from plain numbers, with no state and no calls to the
 * compositor. Buffer pixels are divided by a scale on the way to a layer surface, and an output's
 * logical corner is multiplied by the host's scale on the way to the screen metrics. visiblePart's
 * result is what layerPlacement takes as its visible rectangle, an empty one standing for a window
 * wholly off the output. Right and bottom sides are exclusive throughout.
 */
#include "WaylandLayout.h"

#include <algorithm>
#include <vector>

#include "../../Api/Shell.h"
#include "../DockGeometry.h"

namespace vorn::host {

namespace {

LONG widthOf(const RECT& r) {
    return r.right - r.left;
}

LONG heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// A length in buffer pixels as logical units, never under one: a layer surface has a size.
int logical(LONG pixels, int scale) {
    // The floor of one applies after the division: 1 pixel at scale 2 divides to 0 and becomes 1.
    // A scale under 1 counts as 1, so the division cannot fail.
    return std::max<int>(static_cast<int>(pixels) / std::max(scale, 1), 1);
}

// Unlike a length, a distance may be 0; a negative one is taken as 0.
int logicalDistance(LONG pixels, int scale) {
    return std::max<int>(static_cast<int>(pixels), 0) / std::max(scale, 1);
}

RECT moved(const RECT& r, LONG dx, LONG dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

RECT visiblePart(const RECT& window, const RECT& output) {
    RECT part{std::max(window.left, output.left), std::max(window.top, output.top),
              std::min(window.right, output.right), std::min(window.bottom, output.bottom)};
    // Rectangles that only touch, or miss each other, would give a zero or inverted result; all
    // such cases become the one all-zero RECT.
    if (part.right <= part.left || part.bottom <= part.top) return RECT{};
    return part;
}

LayerPlacement layerPlacement(const DockStrip& strip, const RECT& visible, const RECT& output,
                              int scale) {
    LayerPlacement p;
    const RECT& s = strip.rect;
    // A window wholly off the output keeps a sliver at the edge, until it comes back.
    RECT part = widthOf(visible) > 0 && heightOf(visible) > 0
                    ? visible
                    : fullEdgeStrip(output, strip.edge, 0);
    // Measured from the output's edge to the strip's inner side, not from the visible part, so a
    // window partly off the output still reserves its whole strip. For a bottom strip from 1040 on
    // an output ending at 1080, the zone is 40 pixels, or 20 units at scale 2.
    LONG zone = 0;
    switch (strip.edge) {
        case ABE_LEFT:
            p.anchor = kAnchorLeft | kAnchorTop | kAnchorBottom;
            p.width = logical(widthOf(part), scale);
            p.marginLeft = logicalDistance(part.left - output.left, scale);
            zone = s.right - output.left;
            break;
        case ABE_RIGHT:
            p.anchor = kAnchorRight | kAnchorTop | kAnchorBottom;
            p.width = logical(widthOf(part), scale);
            p.marginRight = logicalDistance(output.right - part.right, scale);
            zone = output.right - s.left;
            break;
        case ABE_TOP:
            p.anchor = kAnchorTop | kAnchorLeft | kAnchorRight;
            p.height = logical(heightOf(part), scale);
            p.marginTop = logicalDistance(part.top - output.top, scale);
            zone = s.bottom - output.top;
            break;
        // Takes ABE_BOTTOM and any other value, so there is always an anchor.
        default:
            p.anchor = kAnchorBottom | kAnchorLeft | kAnchorRight;
            p.height = logical(heightOf(part), scale);
            p.marginBottom = logicalDistance(output.bottom - part.bottom, scale);
            zone = output.bottom - s.top;
            break;
    }
    p.exclusiveZone = strip.autoHide ? 0 : logicalDistance(zone, scale);
    return p;
}

std::optional<DockStrip> stripHeldByOthers(UINT edge, const RECT& output, LONG granted) {
    // A bar at a left or right edge runs along the output's height, the others along its width.
    bool upright = edge == ABE_LEFT || edge == ABE_RIGHT;
    LONG whole = upright ? heightOf(output) : widthOf(output);
    // Past this check the strip is neither empty nor the whole edge. With 1040 granted of a left
    // edge 1080 high, the others hold the top 40 pixels.
    if (granted <= 0 || granted >= whole) return std::nullopt;
    if (upright) {
        return DockStrip{ABE_TOP,
                         {output.left, output.top, output.right, output.top + whole - granted}};
    }
    return DockStrip{ABE_LEFT,
                     {output.left, output.top, output.left + whole - granted, output.bottom}};
}

ScreenMetrics metricsOfOutputs(std::span<const OutputGeometry> outputs, int hostScale) {
    std::vector<Monitor> monitors;
    for (const OutputGeometry& o : outputs) {
        if (o.width <= 0 || o.height <= 0) continue;
        int scale = std::max(o.scale, 1);
        // Corners are already logical and only need the host's scale, while modes are pixels and
        // lose their own scale first. At host scale 2, an output at x 1920 with a 1920 wide mode
        // at scale 1 spans 3840 to 7680.
        LONG left = static_cast<LONG>(o.x) * hostScale;
        LONG top = static_cast<LONG>(o.y) * hostScale;
        monitors.push_back({RECT{left, top, left + o.width / scale * hostScale,
                                 top + o.height / scale * hostScale},
                            monitors.empty()});
    }
    if (monitors.empty()) return singleScreen(SIZE{0, 0});
    // The layout's bounds put its corner at 0, 0, as the whole screen of the metrics wants.
    RECT bounds = monitors.front().rect;
    for (const Monitor& m : monitors) {
        bounds = RECT{std::min(bounds.left, m.rect.left), std::min(bounds.top, m.rect.top),
                      std::max(bounds.right, m.rect.right), std::max(bounds.bottom, m.rect.bottom)};
    }
    // Two shifts follow: the first puts the whole layout's corner at 0, 0 for screenMetricsOf, the
    // second puts the primary's there. With the primary 1920 pixels right of another output, a
    // virtual screen starting at 0 then starts at -1920.
    for (Monitor& m : monitors) m.rect = moved(m.rect, -bounds.left, -bounds.top);
    ScreenMetrics metrics = screenMetricsOf(SIZE{widthOf(bounds), heightOf(bounds)}, monitors);
    LONG dx = -metrics.primary.left;
    LONG dy = -metrics.primary.top;
    metrics.primary = moved(metrics.primary, dx, dy);
    metrics.virtualScreen = moved(metrics.virtualScreen, dx, dy);
    return metrics;
}

POINT justOutside(const RECT& rect, POINT last) {
    bool inside =
        last.x >= rect.left && last.x < rect.right && last.y >= rect.top && last.y < rect.bottom;
    if (!inside) return last;  // the surface moved from under it: it is already outside
    LONG toLeft = last.x - rect.left;
    // The last pixel inside is right - 1, so a point there has distance 0, as one at left has.
    LONG toRight = rect.right - 1 - last.x;
    LONG toTop = last.y - rect.top;
    LONG toBottom = rect.bottom - 1 - last.y;
    // Ties go to left, then right, then top. In a rectangle of 100 by 40 at 0, 0, the point 50, 38
    // is 1 from the bottom and becomes 50, 40.
    LONG nearest = std::min({toLeft, toRight, toTop, toBottom});
    if (nearest == toLeft) return POINT{rect.left - 1, last.y};
    if (nearest == toRight) return POINT{rect.right, last.y};
    if (nearest == toTop) return POINT{last.x, rect.top - 1};
    return POINT{last.x, rect.bottom};
}

}  // namespace vorn::host
