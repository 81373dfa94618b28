// The rectangle helpers of USER32: plain arithmetic on RECT.
#include "../Api/User.h"
#include "Region.h"

using vorn::gdi::rectIsEmpty;

BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (r == nullptr) return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

// A null pointer is turned away by SetRect.
BOOL WINAPI SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT dst, const RECT* src) {
    if (dst == nullptr || src == nullptr) return FALSE;
    *dst = *src;
    return TRUE;
}

// Null counts as empty here, while EqualRect and PtInRect answer FALSE for null.
BOOL WINAPI IsRectEmpty(const RECT* r) {
    return r == nullptr || rectIsEmpty(*r);
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
           a->right == b->right && a->bottom == b->bottom;
}

BOOL WINAPI PtInRect(const RECT* r, POINT p) {
    return r != nullptr && vorn::gdi::rectContains(*r, p.x, p.y);
}

// Negative amounts shrink, and may turn the rectangle inside out: a width of 10 inflated by -6
// leaves left beyond right, which counts as empty.
BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (r == nullptr) return FALSE;
    *r = RECT{r->left - dx, r->top - dy, r->right + dx, r->bottom + dy};
    return TRUE;
}

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (r == nullptr) return FALSE;
    *r = vorn::gdi::rectOffset(*r, dx, dy);
    return TRUE;
}

// The result is computed in full before it is stored, so dst may be the same rectangle as a or b.
// Rectangles that do not meet leave dst all zero and return FALSE.
BOOL WINAPI IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
    *dst = vorn::gdi::rectIntersection(*a, *b);
    return !rectIsEmpty(*dst);
}

BOOL WINAPI UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (dst == nullptr || a == nullptr || b == nullptr) return FALSE;
    *dst = vorn::gdi::rectBounds(*a, *b);
    // With two empty inputs rectBounds hands one of them back unchanged, and its coordinates may
    // not be zero.
    if (rectIsEmpty(*dst)) *dst = RECT{0, 0, 0, 0};
    return !rectIsEmpty(*dst);
}
