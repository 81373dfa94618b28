// Strips at screen edges: fitting a new one among those already there, and what they leave.
#include "DockGeometry.h"

#include <algorithm>

#include "../Api/Shell.h"

namespace vorn::host {

namespace {

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

// Resolves one overlap: slides r past a strip on its own edge, keeping r's thickness, or trims
// the side of r that faces a strip on another edge.
void settle(RECT& r, UINT edge, const DockStrip& other) {
    const RECT& o = other.rect;
    if (other.edge == edge) {
        LONG dx = 0;
        LONG dy = 0;
        switch (edge) {
            case ABE_LEFT: dx = o.right - r.left; break;
            case ABE_TOP: dy = o.bottom - r.top; break;
            case ABE_RIGHT: dx = o.left - r.right; break;
            case ABE_BOTTOM: dy = o.top - r.bottom; break;
        }
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
        return;
    }
    switch (other.edge) {
        case ABE_LEFT: r.left = o.right; break;
        case ABE_TOP: r.top = o.bottom; break;
        case ABE_RIGHT: r.right = o.left; break;
        case ABE_BOTTOM: r.bottom = o.top; break;
    }
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
}

}  // namespace

bool rectsOverlap(const RECT& a, const RECT& b) {
    return !isEmpty(a) && !isEmpty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

RECT fitStrip(const DockStrip& proposed, std::span<const DockStrip> ahead) {
    RECT r = proposed.rect;
    // Sliding past one strip can land on another, so settle until a pass changes nothing.
    // Slides only go inward and trims only shrink, so the passes are bounded; the cap is a
    // guard, not a rule.
    const size_t maxPasses = (ahead.size() + 1) * (ahead.size() + 1) + 1;
    for (size_t pass = 0; pass < maxPasses; ++pass) {
        bool changed = false;
        for (const DockStrip& other : ahead) {
            if (rectsOverlap(r, other.rect)) {
                settle(r, proposed.edge, other);
                changed = true;
            }
        }
        if (!changed) {
            break;
        }
    }
    return r;
}

RECT areaLeftBy(const RECT& screen, std::span<const DockStrip> strips) {
    RECT area = screen;
    for (const DockStrip& strip : strips) {
        const RECT& s = strip.rect;
        if (isEmpty(s)) {
            continue;
        }
        switch (strip.edge) {
            case ABE_LEFT: area.left = std::max(area.left, s.right); break;
            case ABE_TOP: area.top = std::max(area.top, s.bottom); break;
            case ABE_RIGHT: area.right = std::min(area.right, s.left); break;
            case ABE_BOTTOM: area.bottom = std::min(area.bottom, s.top); break;
        }
    }
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

RECT fullEdgeStrip(const RECT& screen, UINT edge, LONG thickness) {
    RECT r = screen;
    switch (edge) {
        case ABE_LEFT: r.right = r.left + thickness; break;
        case ABE_TOP: r.bottom = r.top + thickness; break;
        case ABE_RIGHT: r.left = r.right - thickness; break;
        case ABE_BOTTOM: r.top = r.bottom - thickness; break;
    }
    return r;
}

}  // namespace vorn::host
