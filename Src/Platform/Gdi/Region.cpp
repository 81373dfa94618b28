/*
 * Does rectangle arithmetic and builds regions on top of it as lists of disjoint rectangles.
 * Cutting a rectangle out splits each piece it meets into bands, and uniting cuts first and then
 * appends, so pieces never overlap. Right and bottom edges are exclusive throughout, and empty
 * rectangles are not stored.
 */
#include "Region.h"

#include <algorithm>

namespace vorn::gdi {

namespace {

// Past this many pieces an update region becomes its bounding box: painting a little more is
// cheaper than tracking every fragment.
constexpr size_t kMaxPieces = 32;

// The parts of r outside cut: up to four bands, appended to out.
void appendDifference(const RECT& r, const RECT& cut, std::vector<RECT>& out) {
    RECT overlap = rectIntersection(r, cut);
    if (rectIsEmpty(overlap)) {
        out.push_back(r);
        return;
    }
    // The top and bottom bands take the full width and the side bands only the overlap's height,
    // so no pixel is covered twice. Cutting {3,3,6,6} from {0,0,10,10} leaves {0,0,10,3},
    // {0,6,10,10}, {0,3,3,6} and {6,3,10,6}.
    if (r.top < overlap.top) out.push_back(RECT{r.left, r.top, r.right, overlap.top});
    if (overlap.bottom < r.bottom) out.push_back(RECT{r.left, overlap.bottom, r.right, r.bottom});
    if (r.left < overlap.left)
        out.push_back(RECT{r.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < r.right)
        out.push_back(RECT{overlap.right, overlap.top, r.right, overlap.bottom});
}

}  // namespace

bool rectIsEmpty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECT rectIntersection(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that miss each other would give inverted edges; all zeros keeps loops over the
    // result from running.
    return rectIsEmpty(r) ? RECT{0, 0, 0, 0} : r;
}

RECT rectBounds(const RECT& a, const RECT& b) {
    // An empty rectangle adds nothing, so bounds() can start from zeros without pulling the result
    // towards the origin.
    if (rectIsEmpty(a)) return b;
    if (rectIsEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT rectOffset(const RECT& r, int dx, int dy) {
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

bool rectContains(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

Region::Region(const RECT& r) {
    if (!rectIsEmpty(r)) rects_.push_back(r);
}

RECT Region::bounds() const {
    RECT b{0, 0, 0, 0};
    for (const RECT& r : rects_) b = rectBounds(b, r);
    return b;
}

bool Region::contains(int x, int y) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [x, y](const RECT& r) { return rectContains(r, x, y); });
}

void Region::unite(const RECT& r) {
    if (rectIsEmpty(r)) return;
    // Removing r's area first keeps the pieces disjoint when r is appended.
    subtract(r);
    rects_.push_back(r);
    // The 33rd piece triggers the merge, after which the region may contain pixels that were never
    // united. Only this method applies the limit; subtract can leave more pieces.
    if (rects_.size() > kMaxPieces) {
        RECT b = bounds();
        rects_.assign(1, b);
    }
}

void Region::intersect(const RECT& r) {
    std::vector<RECT> kept;
    for (const RECT& piece : rects_) {
        RECT overlap = rectIntersection(piece, r);
        if (!rectIsEmpty(overlap)) kept.push_back(overlap);
    }
    rects_ = std::move(kept);
}

// Both lists are disjoint, so the pairwise overlaps are too.
void Region::intersect(const Region& other) {
    std::vector<RECT> kept;
    for (const RECT& a : rects_) {
        for (const RECT& b : other.rects_) {
            RECT overlap = rectIntersection(a, b);
            if (!rectIsEmpty(overlap)) kept.push_back(overlap);
        }
    }
    rects_ = std::move(kept);
}

void Region::subtract(const RECT& cut) {
    if (rectIsEmpty(cut)) return;
    std::vector<RECT> kept;
    for (const RECT& piece : rects_) appendDifference(piece, cut, kept);
    rects_ = std::move(kept);
}

void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) r = rectOffset(r, dx, dy);
}

}  // namespace vorn::gdi
