/*
 * Tracks what each window still has to paint, as an update region and an erase flag in its own
 * client coordinates. Invalidation clips an area to the window, adds it and passes it down to the
 * children, translated at each level; validation takes it away again. The message loop's question
 * is answered by walking the window tree for the first visible window whose region is not empty.
 */
#include "UpdateRegion.h"

#include "WindowGeometry.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// A rectangle in the parent's client coordinates, in the child's.
RECT intoChild(const Window& child, const RECT& area) {
    // The child's rectangle places the window and the client origin places its client area within
    // that. With left 10 and a client origin of 2, the parent's x of 50 becomes 38.
    POINT client = clientOrigin(child);
    return gdi::rectOffset(area, -child.rect.left - client.x, -child.rect.top - client.y);
}

bool owedPaint(const Window& window) {
    return window.visible() && !window.paint.update.empty();
}

HWND firstOwedPaint(const Window& window) {
    // A hidden window ends the search for its whole subtree, since nothing inside it can show.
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
    // This also ends the recursion: a child that the area misses gets neither region nor erase
    // flag.
    if (gdi::rectIsEmpty(r)) return;
    window.paint.update.unite(r);
    // Once asked for, erasing stays owed until the region is emptied, even if later calls pass
    // false.
    window.paint.erase = window.paint.erase || erase;
    if ((window.style & WS_CLIPCHILDREN) != 0) return;
    for (HWND child : window.children) {
        Window* c = windows().find(child);
        if (c == nullptr || !c->visible()) continue;
        RECT inChild = intoChild(*c, r);
        invalidateWindow(*c, &inChild, erase);
    }
}

void invalidateChildrenUnder(Window& window, const RECT& area) {
    if ((window.style & WS_CLIPCHILDREN) != 0) return;
    for (HWND child : window.children) {
        Window* c = windows().find(child);
        if (c == nullptr || !c->visible()) continue;
        RECT inChild = intoChild(*c, area);
        invalidateWindow(*c, &inChild, true);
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

namespace {

// Part of a window (its client coordinates) came into view: it and every window inside it that
// shows there are owed paint, whether or not the parent paints over its children.
void invalidateExposed(Window& window, const RECT& area) {
    if (gdi::rectIsEmpty(gdi::rectIntersection(area, clientRect(window)))) return;
    // This call stops at a window with WS_CLIPCHILDREN, so the loop below visits the children
    // itself; adding an area twice does no harm to the region.
    invalidateWindow(window, &area, true);
    for (HWND child : window.children) {
        Window* c = windows().find(child);
        if (c == nullptr || !c->visible()) continue;
        invalidateExposed(*c, intoChild(*c, area));
    }
}

}  // namespace

void invalidateUncovered(Window& parent, const RECT& area, HWND leaving) {
    invalidateWindow(parent, &area, true);
    for (HWND sibling : parent.children) {
        Window* s = windows().find(sibling);
        if (sibling == leaving || s == nullptr || !s->visible()) continue;
        invalidateExposed(*s, intoChild(*s, area));
    }
}

HWND nextWindowToPaint(HWND filter) {
    if (filter != nullptr) {
        const Window* window = windows().find(filter);
        // The walk from the top is skipped here, so IsWindowVisible has to check the ancestors.
        // Only the filter window itself counts, not its children.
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
