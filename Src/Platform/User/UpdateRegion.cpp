#include "UpdateRegion.h"

#include "WindowGeometry.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// A rectangle in the parent's client coordinates, in the child's.
RECT intoChild(const Window& child, const RECT& area) {
    POINT client = clientOrigin(child);
    return gdi::rectOffset(area, -child.rect.left - client.x, -child.rect.top - client.y);
}

bool owedPaint(const Window& window) {
    return window.visible() && !window.paint.update.empty();
}

HWND firstOwedPaint(const Window& window) {
    if (!window.visible()) return nullptr;
    if (!window.paint.update.empty()) return window.handle;
    for (HWND child : window.children) {
        const Window* c = windows().find(child);
        if (c == nullptr) continue;
        if (HWND found = firstOwedPaint(*c)) return found;
    }
    return nullptr;
}

}  // namespace

void invalidateWindow(Window& window, const RECT* area, bool erase) {
    RECT client = clientRect(window);
    RECT r = area != nullptr ? gdi::rectIntersection(*area, client) : client;
    if (gdi::rectIsEmpty(r)) return;
    window.paint.update.unite(r);
    window.paint.erase = window.paint.erase || erase;
    if ((window.style & WS_CLIPCHILDREN) != 0) return;
    for (HWND child : window.children) {
        Window* c = windows().find(child);
        if (c == nullptr || !c->visible()) continue;
        RECT inChild = intoChild(*c, r);
        invalidateWindow(*c, &inChild, erase);
    }
}

void validateWindow(Window& window, const RECT* area) {
    if (area == nullptr) {
        window.paint.update.clear();
        window.paint.erase = false;
        return;
    }
    window.paint.update.subtract(*area);
    if (window.paint.update.empty()) window.paint.erase = false;
}

void invalidateUncovered(Window& parent, const RECT& area, HWND leaving) {
    invalidateWindow(parent, &area, true);
    if ((parent.style & WS_CLIPCHILDREN) == 0) return;  // the siblings are done already
    for (HWND sibling : parent.children) {
        Window* s = windows().find(sibling);
        if (sibling == leaving || s == nullptr || !s->visible()) continue;
        RECT inSibling = intoChild(*s, area);
        invalidateWindow(*s, &inSibling, true);
    }
}

HWND nextWindowToPaint(HWND filter) {
    if (filter != nullptr) {
        const Window* window = windows().find(filter);
        return window != nullptr && owedPaint(*window) && IsWindowVisible(window->handle) ? filter
                                                                                          : nullptr;
    }
    const auto& topLevel = windows().topLevel();
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        const Window* window = windows().find(*it);
        if (window == nullptr) continue;
        if (HWND found = firstOwedPaint(*window)) return found;
    }
    return nullptr;
}

}  // namespace vorn::user
