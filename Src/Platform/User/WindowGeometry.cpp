#include "WindowGeometry.h"

#include "WindowTable.h"

namespace vorn::user {

RECT clientRect(const Window& window) {
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

POINT clientOrigin(const Window&) {
    // FIXME: non-client frames (captions, borders) come with the toolbar's window styles.
    return POINT{0, 0};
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
