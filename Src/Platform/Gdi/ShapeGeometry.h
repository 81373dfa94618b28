// Pictures drawn by code are stacks of shapes, each a test of whether a point (in a 32 × 32
// design grid) lies inside it. The stock icons and the build's artwork share these.
#pragma once

#include <cmath>
#include <functional>

namespace vorn::gdi::shapes {

using Inside = std::function<bool(float x, float y)>;

inline Inside disc(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

inline Inside box(float left, float top, float right, float bottom) {
    return [=](float x, float y) { return x >= left && x < right && y >= top && y < bottom; };
}

// A segment with round ends: a stroke of the given half-width.
inline Inside stroke(float ax, float ay, float bx, float by, float halfWidth) {
    return [=](float x, float y) {
        float dx = bx - ax;
        float dy = by - ay;
        float t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
        t = std::fmax(0.0f, std::fmin(1.0f, t));
        float px = ax + t * dx - x;
        float py = ay + t * dy - y;
        return px * px + py * py <= halfWidth * halfWidth;
    };
}

inline Inside triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        auto side = [&](float x0, float y0, float x1, float y1) {
            return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0);
        };
        float d1 = side(ax, ay, bx, by);
        float d2 = side(bx, by, cx, cy);
        float d3 = side(cx, cy, ax, ay);
        return (d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0);
    };
}

// A ring, or the part of it whose points satisfy keep (given relative to the centre).
inline Inside ring(float cx, float cy, float inner, float outer,
                   std::function<bool(float dx, float dy)> keep = nullptr) {
    return [=](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= inner * inner && d <= outer * outer && (!keep || keep(x - cx, y - cy));
    };
}

}  // namespace vorn::gdi::shapes
