/*
 * Keeps one pixel buffer for each top-level window, which its children share, and opens device
 * contexts clipped to the part of a window that shows. Areas drawn gather in the top-level
 * window's unpresented rectangle until they are handed to the host. A layout counter tells
 * contexts that follow a window when to work out their origin and clip again, so code that moves
 * windows or changes what shows has to call noteWindowLayoutChanged.
 */
#include "WindowSurface.h"

#include <algorithm>

#include "../Gdi/DeviceContext.h"
#include "../Host/Host.h"
#include "NonClient.h"
#include "WindowGeometry.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

RECT sizeRect(const Window& window) {
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

// The window's whole rectangle in its top-level window's buffer.
RECT surfaceRect(const Window& window) {
    POINT o = surfaceOriginOfWindow(window);
    return gdi::rectOffset(sizeRect(window), o.x, o.y);
}

RECT surfaceClientRect(const Window& window) {
    POINT o = surfaceOriginOfClient(window);
    return gdi::rectOffset(clientRect(window), o.x, o.y);
}

// Children are listed bottom to top, so only those after self can cover it. A window missing from
// the list loses nothing.
void subtractSiblingsAbove(gdi::Region& region, const Window& parent, HWND self) {
    auto it = std::find(parent.children.begin(), parent.children.end(), self);
    if (it == parent.children.end()) return;
    for (++it; it != parent.children.end(); ++it) {
        Window* sibling = windows().find(*it);
        if (sibling != nullptr && sibling->visible()) region.subtract(surfaceRect(*sibling));
    }
}

// The area cut to every ancestor's client area and, under WS_CLIPSIBLINGS, less the siblings
// above; empty while the window or an ancestor is hidden.
gdi::Region visiblePart(const Window& window, const RECT& area) {
    if (!IsWindowVisible(window.handle)) {
        return {};
    }
    gdi::Region region(area);
    const Window* node = &window;
    // Siblings are cut away at each level, so a window lying over an ancestor covers this one too.
    // All the rectangles are in the shared buffer's coordinates and can be combined directly.
    while (const Window* parent = windows().find(node->parent)) {
        region.intersect(surfaceClientRect(*parent));
        if ((node->style & WS_CLIPSIBLINGS) != 0)
            subtractSiblingsAbove(region, *parent, node->handle);
        node = parent;
    }
    return region;
}

std::uint64_t& layoutGeneration() {
    static std::uint64_t generation = 1;
    return generation;
}

// Brings a following context up to date with its window. Once the window is gone the clip becomes
// empty, so nothing more can be drawn through it.
void followWindow(gdi::DeviceContext& dc) {
    Window* window = windows().find(dc.follows);
    if (window == nullptr) {
        dc.clip = gdi::Region();
        return;
    }
    Window& top = topLevelOf(*window);
    // Both tests are needed: the counter shows a changed layout, while comparing buffers finds one
    // that surfaceOf has replaced.
    if (dc.layout == layoutGeneration() && dc.target == top.surface) return;
    dc.layout = layoutGeneration();
    // The buffer comes first, as this call may make it or change its size, and the clip is cut to
    // that size below.
    dc.target = surfaceOf(top);
    dc.origin = surfaceOriginOfClient(*window);
    dc.clip = visibleClientRegion(*window);
    dc.clip.intersect(RECT{0, 0, dc.target->width, dc.target->height});
}

bool present(Window& top) {
    if (!top.surface) return false;
    // What was drawn through contexts still open (kept ones) shows too.
    top.unpresented = gdi::rectBounds(top.unpresented, top.surface->touched);
    // Reset so that the next call passes on only what is drawn from now on.
    top.surface->touched = RECT{};
    if (gdi::rectIsEmpty(top.unpresented)) return false;
    const gdi::PixelBuffer& pixels = *top.surface;
    host::current().present(top.handle,
                            host::PixelView{pixels.pixels.data(), pixels.width, pixels.height},
                            top.unpresented);
    top.unpresented = RECT{};
    return true;
}

// True while the window or one below it has a paint context open. presentWindowOf then holds back,
// so the host does not get a half-painted picture.
bool paintingWithin(const Window& window) {
    if (window.paint.paintDc != nullptr) return true;
    for (HWND child : window.children) {
        const Window* c = windows().find(child);
        if (c != nullptr && paintingWithin(*c)) return true;
    }
    return false;
}

}  // namespace

void noteWindowLayoutChanged() {
    ++layoutGeneration();
}

HDC openFollowingDc(Window& window) {
    gdi::setDcFollower(&followWindow);
    HDC hdc = openWindowDc(window, nullptr);
    if (gdi::DeviceContext* dc = gdi::findDc(hdc)) {
        dc->follows = window.handle;
        // The origin and clip have just been worked out, so followWindow has nothing to do until
        // the layout or the buffer changes.
        dc->layout = layoutGeneration();
    }
    return hdc;
}

// Returns the buffer at the window's present size, making or replacing it as needed. Going from
// 100x80 to 60x120 keeps the first 60 columns of the first 80 rows, and the frame is painted
// again, since its edges have moved.
std::shared_ptr<gdi::PixelBuffer> surfaceOf(Window& topLevel) {
    RECT size = sizeRect(topLevel);
    int width = std::max(0, size.right);
    int height = std::max(0, size.bottom);
    // A reference to the window's own field, so a new buffer is already in place there when
    // paintFrame is called.
    auto& surface = topLevel.surface;
    if (!surface) {
        surface = std::make_shared<gdi::PixelBuffer>(width, height);
        paintFrame(topLevel, surface);
    } else if (surface->width != width || surface->height != height) {
        // Device contexts still open keep drawing into the old buffer, which they share.
        auto resized = std::make_shared<gdi::PixelBuffer>(width, height);
        for (int y = 0; y < std::min(height, surface->height); ++y) {
            std::copy_n(surface->row(y), std::min(width, surface->width), resized->row(y));
        }
        surface = std::move(resized);
        paintFrame(topLevel, surface);
    }
    return surface;
}

// Unlike openWindowDc, this has its origin at the window's corner and takes in the frame; children
// are not cut out, even under WS_CLIPCHILDREN.
HDC openWholeWindowDc(Window& window) {
    HDC hdc = gdi::createDc(surfaceOf(topLevelOf(window)), surfaceOriginOfWindow(window),
                            visiblePart(window, surfaceRect(window)));
    if (hdc != nullptr) window.paint.dcs.push_back(hdc);
    return hdc;
}

gdi::Region visibleClientRegion(const Window& window) {
    gdi::Region region = visiblePart(window, surfaceClientRect(window));
    if ((window.style & WS_CLIPCHILDREN) != 0) {
        for (HWND child : window.children) {
            Window* c = windows().find(child);
            if (c != nullptr && c->visible()) region.subtract(surfaceRect(*c));
        }
    }
    return region;
}

HDC openWindowDc(Window& window, const gdi::Region* limit) {
    Window& top = topLevelOf(window);
    POINT origin = surfaceOriginOfClient(window);
    gdi::Region clip = visibleClientRegion(window);
    if (limit != nullptr) {
        // The limit is in client coordinates and the clip in the buffer's. With the client area at
        // (14, 29), a limit from (0, 0) to (10, 10) becomes (14, 29) to (24, 39).
        gdi::Region within = *limit;
        within.offset(origin.x, origin.y);
        clip.intersect(within);
    }
    HDC hdc = gdi::createDc(surfaceOf(top), origin, std::move(clip));
    if (hdc != nullptr) window.paint.dcs.push_back(hdc);
    return hdc;
}

// False for a context that is not in this window's list, which is then left open.
bool closeWindowDc(Window& window, HDC hdc) {
    auto it = std::find(window.paint.dcs.begin(), window.paint.dcs.end(), hdc);
    if (it == window.paint.dcs.end()) {
        return false;
    }
    window.paint.dcs.erase(it);
    if (gdi::DeviceContext* dc = gdi::findDc(hdc)) {
        Window& top = topLevelOf(window);
        // The bounds of the clip stand for what was drawn. They must be read before deleteDc ends
        // the context.
        top.unpresented = gdi::rectBounds(top.unpresented, dc->clip.bounds());
    }
    return gdi::deleteDc(hdc);
}

void closeAllWindowDcs(Window& window) {
    // closeWindowDc erases from the list, so a copy is walked.
    for (HDC hdc : std::vector<HDC>(window.paint.dcs)) closeWindowDc(window, hdc);
    window.paint.paintDc = nullptr;
}

bool presentDrawnWindows() {
    bool presented = false;
    for (HWND hwnd : windows().topLevel()) {
        Window* window = windows().find(hwnd);
        // present stands first in the expression: with the operands swapped, one true result would
        // keep the windows after it from being presented.
        if (window != nullptr) presented = present(*window) || presented;
    }
    return presented;
}

bool presentWindowOf(HWND hwnd) {
    Window* window = windows().find(hwnd);
    if (window == nullptr) return false;
    Window& top = topLevelOf(*window);
    return !paintingWithin(top) && present(top);
}

// Takes client coordinates and only reads: a window without a buffer gives CLR_INVALID, and none
// is made for it.
COLORREF probePixel(HWND hwnd, int x, int y) {
    Window* window = windows().find(hwnd);
    if (window == nullptr || !gdi::rectContains(clientRect(*window), x, y)) {
        return CLR_INVALID;
    }
    const auto& surface = topLevelOf(*window).surface;
    POINT origin = surfaceOriginOfClient(*window);
    // The buffer takes on a new window size only when surfaceOf is next called, so a point inside
    // the client area may still lie outside the buffer.
    if (!surface || !surface->contains(origin.x + x, origin.y + y)) {
        return CLR_INVALID;
    }
    return gdi::colorFromPixel(surface->row(origin.y + y)[origin.x + x]);
}

}  // namespace vorn::user
