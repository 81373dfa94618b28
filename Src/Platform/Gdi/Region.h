// A set of pixels as non-overlapping rectangles: clip regions of device contexts and the update
// regions of windows.
#pragma once

#include <vector>

#include "../Api/Types.h"

namespace vorn::gdi {

bool rectIsEmpty(const RECT& r);
RECT rectIntersection(const RECT& a, const RECT& b);
RECT rectBounds(const RECT& a, const RECT& b);  // the smallest rectangle holding both
RECT rectOffset(const RECT& r, int dx, int dy);
bool rectContains(const RECT& r, int x, int y);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r);

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    RECT bounds() const;
    bool contains(int x, int y) const;

    void unite(const RECT& r);
    void intersect(const RECT& r);
    void intersect(const Region& other);
    void subtract(const RECT& r);
    void offset(int dx, int dy);
    void clear() { rects_.clear(); }

private:
    std::vector<RECT> rects_;
};

}  // namespace vorn::gdi
