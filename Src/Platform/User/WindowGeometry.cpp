/*
 * Works out where windows and their client areas lie. Positions in the buffer come from two
 * functions that call each other up the parent chain: a window's corner is placed in its parent's
 * client area, and a client area is set into its window by the frame insets. A window without a
 * parent ends the climb at (0, 0).
 */
#include "WindowGeometry.h"

#include "NonClient.h"
#include "WindowTable.h"

namespace vorn::user {

RECT clientRect(const Window& window) {
    RECT in = frameInsets(window.style, window.exStyle);
    LONG width = window.rect.right - window.rect.left - in.left - in.right;
    LONG height = window.rect.bottom - window.rect.top - in.top - in.bottom;
    // A frame larger than the window gives an empty client area, not a negative one.
    return RECT{0, 0, width > 0 ? width : 0, height > 0 ? height : 0};
}

POINT clientOrigin(const Window& window) {
    RECT in = frameInsets(window.style, window.exStyle);
    return POINT{in.left, in.top};
}

Window& topLevelOf(Window& window) {
    Window* w = &window;
    while (Window* parent = windows().find(w->parent)) w = parent;
    return *w;
}

POINT surfaceOriginOfWindow(const Window& window) {
    Window* parent = windows().find(window.parent);
    if (parent == nullptr) {
        return POINT{0, 0};
    }
    POINT client = surfaceOriginOfClient(*parent);
    // With the parent's client area at (4, 24) in the buffer, a child at (10, 5) has its corner at
    // (14, 29).
    return POINT{client.x + window.rect.left, client.y + window.rect.top};
}

POINT surfaceOriginOfClient(const Window& window) {
    POINT origin = surfaceOriginOfWindow(window);
    POINT client = clientOrigin(window);
    return POINT{origin.x + client.x, origin.y + client.y};
}

POINT screenOriginOfClient(const Window& window) {
    RECT screen = screenRect(window);
    POINT client = clientOrigin(window);
    return POINT{screen.left + client.x, screen.top + client.y};
}

}  // namespace vorn::user
