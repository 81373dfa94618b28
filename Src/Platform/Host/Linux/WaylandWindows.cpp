/*
 * Keeps Wayland surfaces in step with the layer's top-level windows and feeds them pixels from a
 * copy held here. Window changes and strips update a TopLevel record, which gains a surface and a
 * role (layer surface or xdg toplevel) when shown and loses both when hidden. Drawing waits for
 * the compositor's first configure: present() stores pixels at any time, and show() sends them
 * once the surface is configured. The listeners receive the record's address as their data, so a
 * record must stay put and its protocol objects must go before it does. What the compositor
 * decides comes back through the input queue.
 */
#include "WaylandWindows.h"

#include <algorithm>
#include <cstring>

#include "../../Api/Shell.h"
#include "../../Api/User.h"
#include "../../Kernel/ProgramName.h"
#include "X11Text.h"

namespace vorn::host {

namespace {

LONG widthOf(const RECT& r) {
    return r.right - r.left;
}

LONG heightOf(const RECT& r) {
    return r.bottom - r.top;
}

// A strip on the left or right edge runs vertically, so its length is a height; for the other
// edges it is a width.
bool upright(UINT edge) {
    return edge == ABE_LEFT || edge == ABE_RIGHT;
}

// Right and bottom are clamped against the already clamped left and top, so the result is never
// inverted. With a width of 100, a span from 120 to 150 becomes 100 to 100, which is empty. Width
// and height must not be negative.
RECT clipped(RECT r, LONG width, LONG height) {
    r.left = std::clamp<LONG>(r.left, 0, width);
    r.right = std::clamp<LONG>(r.right, r.left, width);
    r.top = std::clamp<LONG>(r.top, 0, height);
    r.bottom = std::clamp<LONG>(r.bottom, r.top, height);
    return r;
}

// The title a desktop shows: a window titled with its own class name, as the toolbar is, shows
// as the program, as on X11.
std::string shownTitle(const std::string& title, const std::string& className) {
    return ansiToUtf8(title.empty() || title == className ? vorn::kernel::programClassName()
                                                          : title);
}

bool sameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// The display must outlive this object, since both the test and the role teardown use it. On a
// lost connection the protocol objects are left alone.
WaylandWindows::~WaylandWindows() {
    if (display_.lost()) return;
    for (auto& top : windows_) dropRole(*top);
}

WaylandWindows::TopLevel* WaylandWindows::find(HWND hwnd) {
    for (auto& top : windows_) {
        if (top->hwnd == hwnd) return top.get();
    }
    return nullptr;
}

const WaylandWindows::TopLevel* WaylandWindows::find(wl_surface* surface) const {
    for (const auto& top : windows_) {
        // Hidden windows have a null surface, so without the null test a lookup for no surface
        // would return the first hidden window.
        if (top->surface == surface && surface != nullptr) return top.get();
    }
    return nullptr;
}

// Records are held by unique_ptr so that their addresses survive growth of the vector: the
// listeners keep &top as their data. The back pointer lets those static callbacks reach this
// object.
WaylandWindows::TopLevel& WaylandWindows::remember(HWND hwnd) {
    if (TopLevel* top = find(hwnd)) return *top;
    windows_.push_back(std::make_unique<TopLevel>());
    TopLevel& top = *windows_.back();
    top.windows = this;
    top.hwnd = hwnd;
    return top;
}

HWND WaylandWindows::handleOf(wl_surface* surface) const {
    const TopLevel* top = find(surface);
    return top != nullptr ? top->hwnd : nullptr;
}

// Measures from what the last commit showed, not from the window's rect, which may already have
// moved on. Scaling comes before the cast, so fractions of a logical unit still count: at scale 2,
// x 10.5 on a surface shown from 100 gives 121.
std::optional<POINT> WaylandWindows::screenPoint(wl_surface* surface, double x, double y) const {
    const TopLevel* top = find(surface);
    if (top == nullptr) return std::nullopt;
    int scale = screens_.hostScale();
    return POINT{top->shown.left + static_cast<LONG>(x * scale),
                 top->shown.top + static_cast<LONG>(y * scale)};
}

std::optional<RECT> WaylandWindows::shownRect(wl_surface* surface) const {
    const TopLevel* top = find(surface);
    if (top == nullptr) return std::nullopt;
    return top->shown;
}

bool WaylandWindows::settling(wl_surface* surface) const {
    const TopLevel* top = find(surface);
    return top != nullptr && top->settled != nullptr;
}

// Works from the length granted in the last configure, so the answer can change with a configure
// alone. A strip that was released but is still remembered counts too, as long as its layer
// surface stands.
std::vector<DockStrip> WaylandWindows::stripsHeldByOthers() const {
    std::vector<DockStrip> strips;
    for (const auto& top : windows_) {
        if (top->layer == nullptr || !top->strip) continue;
        if (auto held =
                stripHeldByOthers(top->strip->edge, screens_.metrics().primary, top->granted)) {
            strips.push_back(*held);
        }
    }
    return strips;
}

// Takes the window's new state first and then brings the surface into line with it. Hiding drops
// only the role; the record keeps its pixels and strip, so the next showing can draw without a
// repaint by the layer.
void WaylandWindows::changed(WindowChange change, const TopLevelWindow& window) {
    if (display_.lost()) return;
    if (change == WindowChange::Destroy) {
        destroy(window.handle);
        return;
    }
    TopLevel& top = remember(window.handle);
    // Saved before the record is overwritten, since it is the only way to tell below whether the
    // window moved or was resized.
    RECT before = top.rect;
    top.owner = window.owner;
    top.rect = window.rect;
    top.className = window.className;
    top.title = window.title;
    top.style = window.style;
    top.exStyle = window.exStyle;
    if (change == WindowChange::Create) return;  // a surface comes with the first showing
    bool visible = (top.style & WS_VISIBLE) != 0;
    if (!visible) {
        dropRole(top);
    } else if (top.surface == nullptr) {
        giveRole(top);
    } else {
        describe(top);
        // Only layer surfaces follow a new rect here. The compositor places toplevels, and their
        // new size reaches it through describe(). The whole window is shown again because a move
        // can change which part is visible.
        if (top.layer != nullptr && !sameRect(before, top.rect)) {
            place(top);
            show(top, RECT{0, 0, widthOf(top.rect), heightOf(top.rect)});
        }
    }
    display_.flush();
}

// Tests the remembered strip, not holdsStrip, so an appbar that gave up its strip is still a layer
// surface when shown again. Without the layer shell such a window falls back to a toplevel.
bool WaylandWindows::wantsLayer(const TopLevel& top) const {
    return top.strip.has_value() && display_.globals().layerShell != nullptr;
}

void WaylandWindows::giveRole(TopLevel& top) {
    const WaylandGlobals& g = display_.globals();
    // A layer surface needs the primary output and a toplevel needs the wm base. Returning here
    // leaves the surface null, so the next change to the visible window tries again.
    if (wantsLayer(top) ? screens_.primary() == nullptr : g.wmBase == nullptr) return;
    top.surface = wl_compositor_create_surface(g.compositor);
    // Tells the compositor that buffers are in pixels: at scale 2, a buffer 200 wide covers 100
    // logical units.
    if (screens_.hostScale() > 1) wl_surface_set_buffer_scale(top.surface, screens_.hostScale());
    // Holds show() back until the configure arrives, since attaching a buffer before that is a
    // protocol error.
    top.configured = false;
    top.closedByCompositor = false;
    if (wantsLayer(top)) {
        makeLayer(top);
    } else {
        makeToplevel(top);
    }
    // The first commit, without a buffer, asks for the first configure.
    wl_surface_commit(top.surface);
}

void WaylandWindows::makeLayer(TopLevel& top) {
    const WaylandGlobals& g = display_.globals();
    top.onTopLayer = (top.exStyle & WS_EX_TOPMOST) != 0;
    top.layer = zwlr_layer_shell_v1_get_layer_surface(
        g.layerShell, top.surface, screens_.primary(),
        top.onTopLayer ? ZWLR_LAYER_SHELL_V1_LAYER_TOP : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM,
        vorn::kernel::programName().c_str());
    // The proxy keeps a pointer to the listener table rather than a copy, so the table has to be
    // static.
    static const zwlr_layer_surface_v1_listener listener = {.configure = layerConfigured,
                                                            .closed = layerClosed};
    zwlr_layer_surface_v1_add_listener(top.layer, &listener, &top);
    // These remember what the previous layer surface was told. Clearing them makes place() send
    // the full state to the new one; it does not commit yet, as giveRole() commits afterwards.
    top.takesKeyboard.reset();
    top.placed.reset();
    place(top);
}

void WaylandWindows::makeToplevel(TopLevel& top) {
    const WaylandGlobals& g = display_.globals();
    top.xdgSurface = xdg_wm_base_get_xdg_surface(g.wmBase, top.surface);
    static const xdg_surface_listener surfaceListener = {.configure = surfaceConfigured};
    xdg_surface_add_listener(top.xdgSurface, &surfaceListener, &top);
    top.toplevel = xdg_surface_get_toplevel(top.xdgSurface);
    // The two null entries belong to events added in xdg_toplevel versions 4 and 5. libwayland
    // aborts when an event arrives for a null handler, so this table suits only a wm base bound
    // below version 4.
    static const xdg_toplevel_listener toplevelListener = {.configure = toplevelConfigured,
                                                           .close = toplevelClosed,
                                                           .configure_bounds = nullptr,
                                                           .wm_capabilities = nullptr};
    xdg_toplevel_add_listener(top.toplevel, &toplevelListener, &top);
    xdg_toplevel_set_app_id(top.toplevel, vorn::kernel::programName().c_str());
    // The parent is set only if the owner has a toplevel at this moment. An owner that is hidden,
    // or is a layer surface, gives none.
    if (top.owner != nullptr) {
        const TopLevel* owner = find(top.owner);
        if (owner != nullptr && owner->toplevel != nullptr) {
            xdg_toplevel_set_parent(top.toplevel, owner->toplevel);
        }
    }
    // The layer draws its own frames and captions.
    if (g.decorations != nullptr) {
        top.decoration =
            zxdg_decoration_manager_v1_get_toplevel_decoration(g.decorations, top.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(top.decoration,
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    // describe() computes sizes of at least 1 by 1, so a zero size here never matches and the new
    // toplevel is told its limits.
    top.fixedSize = SIZE{};
    describe(top);
}

// What the desktop shows of a toplevel: its title, and its size, fixed as the layer sets it,
// which also keeps a tiling compositor from tiling it.
void WaylandWindows::describe(TopLevel& top) {
    if (top.toplevel != nullptr) {
        xdg_toplevel_set_title(top.toplevel, shownTitle(top.title, top.className).c_str());
        int scale = screens_.hostScale();
        // Sizes go out in logical units: 300 by 45 pixels at scale 2 becomes 150 by 22. The
        // minimum of 1 matters because xdg-shell reads 0 as no limit. Equal minimum and maximum
        // make the size fixed.
        SIZE size{std::max<LONG>(widthOf(top.rect) / scale, 1),
                  std::max<LONG>(heightOf(top.rect) / scale, 1)};
        if (size.cx != top.fixedSize.cx || size.cy != top.fixedSize.cy) {
            top.fixedSize = size;
            xdg_toplevel_set_min_size(top.toplevel, size.cx, size.cy);
            xdg_toplevel_set_max_size(top.toplevel, size.cx, size.cy);
        }
    }
    if (top.layer != nullptr) {
        bool onTop = (top.exStyle & WS_EX_TOPMOST) != 0;
        // An older layer surface cannot change layer after creation. onTopLayer is then left as it
        // was, so it keeps naming the layer the surface is really on.
        if (onTop != top.onTopLayer && zwlr_layer_surface_v1_get_version(top.layer) >=
                                           ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION) {
            top.onTopLayer = onTop;
            zwlr_layer_surface_v1_set_layer(top.layer, onTop ? ZWLR_LAYER_SHELL_V1_LAYER_TOP
                                                             : ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM);
            // Before the first configure the request stays pending and takes effect with a later
            // commit.
            if (top.configured) wl_surface_commit(top.surface);
        }
    }
}

void WaylandWindows::place(TopLevel& top) {
    if (top.layer == nullptr || !top.strip) return;
    const RECT& output = screens_.metrics().primary;
    DockStrip strip = *top.strip;
    // A strip that is remembered but no longer held is laid out as an autohiding one, which also
    // takes the keyboard away from the bar below.
    strip.autoHide = strip.autoHide || !top.holdsStrip;
    LayerPlacement p =
        layerPlacement(strip, visiblePart(top.rect, output), output, screens_.hostScale());
    setKeyboard(top, !strip.autoHide);
    // An unchanged placement sends nothing and, above all, starts no new wait for the compositor,
    // so settling() does not turn true for a bar that did not move.
    if (top.placed && *top.placed == p) return;
    top.placed = p;
    zwlr_layer_surface_v1_set_anchor(top.layer, p.anchor);
    zwlr_layer_surface_v1_set_size(top.layer, static_cast<std::uint32_t>(p.width),
                                   static_cast<std::uint32_t>(p.height));
    zwlr_layer_surface_v1_set_margin(top.layer, p.marginTop, p.marginRight, p.marginBottom,
                                     p.marginLeft);
    zwlr_layer_surface_v1_set_exclusive_zone(top.layer, p.exclusiveZone);
    // During setup the requests above are pending state that giveRole()'s first commit carries.
    if (!top.configured) return;
    wl_surface_commit(top.surface);
    // The compositor answers this after it has moved the surface and the pointer on it.
    if (top.settled != nullptr) wl_callback_destroy(top.settled);
    top.settled = wl_display_sync(display_.get());
    static const wl_callback_listener listener = {.done = placementSettled};
    wl_callback_add_listener(top.settled, &listener, &top);
}

// A bar takes the keyboard when clicked and gives it up when another window is clicked, so
// that it hears of being left (before version 4 a layer surface could only take it from every
// other window). An autohiding bar takes none: sway 1.7 gives the keyboard back to such a bar
// whenever any layer surface moves, and a sliding bar moves all the time.
void WaylandWindows::setKeyboard(TopLevel& top, bool wanted) {
    bool can = zwlr_layer_surface_v1_get_version(top.layer) >=
               ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND_SINCE_VERSION;
    bool takes = wanted && can;
    // takesKeyboard is empty on a new layer surface and then equals neither true nor false, so the
    // first call gets through even when the answer is no.
    if (top.takesKeyboard == takes) return;
    top.takesKeyboard = takes;
    zwlr_layer_surface_v1_set_keyboard_interactivity(
        top.layer, takes ? ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_ON_DEMAND
                         : ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
}

bool WaylandWindows::keyboardless(wl_surface* surface) const {
    const TopLevel* top = find(surface);
    // An empty takesKeyboard does not compare equal to false, so a bar counts as keyboardless only
    // once the compositor has been told so.
    return top != nullptr && top->layer != nullptr && top->takesKeyboard == false;
}

void WaylandWindows::placementSettled(void* data, wl_callback* callback, std::uint32_t) {
    auto& top = *static_cast<TopLevel*>(data);
    wl_callback_destroy(callback);
    // The callback fires once and is destroyed here; clearing the pointer keeps place() and
    // dropRole() from destroying it again.
    if (top.settled == callback) top.settled = nullptr;
}

// The order is the protocol's: the decoration goes before its toplevel, the toplevel before its
// xdg surface, and the role objects before the wl_surface. The pending callback goes as well,
// because its data points at this record. Window state and pixels stay for a later giveRole().
void WaylandWindows::dropRole(TopLevel& top) {
    if (top.settled != nullptr) wl_callback_destroy(top.settled);
    top.settled = nullptr;
    if (top.decoration != nullptr) zxdg_toplevel_decoration_v1_destroy(top.decoration);
    if (top.toplevel != nullptr) xdg_toplevel_destroy(top.toplevel);
    if (top.xdgSurface != nullptr) xdg_surface_destroy(top.xdgSurface);
    if (top.layer != nullptr) zwlr_layer_surface_v1_destroy(top.layer);
    if (top.surface != nullptr) wl_surface_destroy(top.surface);
    top.decoration = nullptr;
    top.toplevel = nullptr;
    top.xdgSurface = nullptr;
    top.layer = nullptr;
    top.surface = nullptr;
    top.configured = false;
    top.placed.reset();
    top.granted = 0;
    top.buffers = ShmBuffers();
}

RECT WaylandWindows::shownPart(const TopLevel& top) const {
    RECT window{0, 0, widthOf(top.rect), heightOf(top.rect)};
    if (top.layer == nullptr) return window;
    RECT part = visiblePart(top.rect, screens_.metrics().primary);
    // From screen to window coordinates: a visible part starting at 1050 in a window whose top is
    // 1040 starts at row 10.
    part = RECT{part.left - top.rect.left, part.top - top.rect.top, part.right - top.rect.left,
                part.bottom - top.rect.top};
    // No longer along the edge than the compositor gave.
    if (top.granted > 0 && top.strip) {
        if (upright(top.strip->edge)) {
            part.bottom = std::min(part.bottom, part.top + top.granted);
        } else {
            part.right = std::min(part.right, part.left + top.granted);
        }
    }
    return part;
}

void WaylandWindows::show(TopLevel& top, const RECT& dirty) {
    // Each of these cases is made good later: configure handlers call show() for pixels that came
    // early, and present() calls it for pixels that come late.
    if (top.surface == nullptr || !top.configured || top.pixels.empty()) return;
    RECT part = shownPart(top);
    int scale = screens_.hostScale();
    // A buffer is a whole number of logical units.
    int width = static_cast<int>(widthOf(part)) / scale * scale;
    int height = static_cast<int>(heightOf(part)) / scale * scale;
    if (width <= 0 || height <= 0) return;
    ShmBuffer* buffer = top.buffers.take(display_.globals().shm, width, height);
    if (buffer == nullptr) return;
    // The pixel copy may lag behind the rect until the next present(), so the source is limited to
    // what the copy holds. Buffer pixels outside it stay zero from the memset.
    RECT from = clipped(RECT{part.left, part.top, part.left + width, part.top + height},
                        top.pixelWidth, top.pixelHeight);
    std::memset(buffer->pixels(), 0, static_cast<std::size_t>(width) * height * 4);
    for (LONG y = from.top; y < from.bottom; ++y) {
        // Source rows count from the window's top and buffer rows from the part's top: with
        // part.top at 10, window row 12 lands in buffer row 2. Both offsets are in pixels, and
        // only the length is in bytes.
        std::memcpy(buffer->pixels() + static_cast<std::size_t>(y - part.top) * width +
                        (from.left - part.left),
                    top.pixels.data() + static_cast<std::size_t>(y) * top.pixelWidth + from.left,
                    static_cast<std::size_t>(from.right - from.left) * 4);
    }
    wl_surface_attach(top.surface, buffer->buffer(), 0, 0);
    // The buffer was filled whole, but only the dirty area is reported as damage. It is moved to
    // buffer coordinates and clipped, since it may reach outside the visible part.
    RECT changed = clipped(RECT{dirty.left - part.left, dirty.top - part.top,
                                dirty.right - part.left, dirty.bottom - part.top},
                           width, height);
    wl_surface_damage_buffer(top.surface, changed.left, changed.top, widthOf(changed),
                             heightOf(changed));
    wl_surface_commit(top.surface);
    // After the commit the compositor may read the buffer, so it must not be written again until
    // released.
    buffer->markBusy();
    // Updated only along with a commit that carries pixels, so that screenPoint() maps pointer
    // positions by what is really on the surface.
    top.shown = RECT{top.rect.left + part.left, top.rect.top + part.top,
                     top.rect.left + part.left + width, top.rect.top + part.top + height};
}

void WaylandWindows::present(HWND hwnd, const PixelView& pixels, const RECT& dirty) {
    TopLevel* top = find(hwnd);
    if (display_.lost() || top == nullptr || pixels.width <= 0 || pixels.height <= 0) return;
    RECT area = dirty;
    // A new size invalidates the row offsets of the old copy, so the copy starts again from zeros
    // and the whole window is taken, whatever dirty says.
    if (top->pixelWidth != pixels.width || top->pixelHeight != pixels.height) {
        top->pixelWidth = pixels.width;
        top->pixelHeight = pixels.height;
        top->pixels.assign(static_cast<std::size_t>(pixels.width) * pixels.height, 0);
        area = RECT{0, 0, pixels.width, pixels.height};
    }
    area = clipped(area, pixels.width, pixels.height);
    for (LONG y = area.top; y < area.bottom; ++y) {
        // The same offset serves both sides, so the incoming pixels must be packed with a stride
        // of exactly their width.
        std::size_t at = static_cast<std::size_t>(y) * pixels.width + area.left;
        std::memcpy(top->pixels.data() + at, pixels.pixels + at,
                    static_cast<std::size_t>(area.right - area.left) * 4);
    }
    // The copy is kept even if nothing can be shown yet; show() returns early for a window without
    // a configured surface.
    show(*top, area);
    display_.flush();
}

void WaylandWindows::setStrip(HWND hwnd, const std::optional<DockStrip>& strip) {
    if (display_.lost()) return;
    TopLevel& top = remember(hwnd);
    top.holdsStrip = strip.has_value();
    // The last strip is kept on release, because place() still needs its edge to leave the bar
    // where it is.
    if (strip) top.strip = strip;
    // An ordinary window that becomes an appbar stands again as a layer surface.
    if (top.surface != nullptr && top.layer == nullptr && wantsLayer(top)) {
        // A wl_surface keeps its role for life, so turning a toplevel into a layer surface takes a
        // new surface.
        dropRole(top);
        giveRole(top);
    } else {
        place(top);
    }
    display_.flush();
}

void WaylandWindows::screenMoved() {
    for (auto& top : windows_) {
        if (top->layer == nullptr) continue;
        // place() sends nothing if the placement came out the same, but the pixels are shown again
        // either way, as the visible part depends on the primary's rect.
        place(*top);
        show(*top, RECT{0, 0, widthOf(top->rect), heightOf(top->rect)});
    }
    display_.flush();
}

void WaylandWindows::refresh() {
    for (auto& top : windows_) {
        if (!top->closedByCompositor) continue;
        // Cleared before the role is rebuilt, so one closing leads to one attempt. If no surface
        // can be made now, a later change to the visible window tries again.
        top->closedByCompositor = false;
        dropRole(*top);
        if ((top->style & WS_VISIBLE) != 0) giveRole(*top);
    }
}

void WaylandWindows::destroy(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [hwnd](const auto& top) { return top->hwnd == hwnd; });
    if (it == windows_.end()) return;
    // The record does not destroy its protocol objects itself, and their listeners point at it, so
    // the role has to go before the record is erased.
    dropRole(**it);
    windows_.erase(it);
    display_.flush();
}

void WaylandWindows::layerConfigured(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                     std::uint32_t width, std::uint32_t height) {
    auto& top = *static_cast<TopLevel*>(data);
    // The acknowledgement must precede the commit that answers this configure, which show() makes
    // at the end.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    top.configured = true;
    int scale = top.windows->screens_.hostScale();
    LONG along = top.strip && upright(top.strip->edge) ? static_cast<LONG>(height)
                                                       : static_cast<LONG>(width);
    // The others' strips are computed on both sides of the change to granted, so the layer hears
    // of them only when they differ. A sliding bar can be configured often without changing them.
    std::vector<DockStrip> before = top.windows->stripsHeldByOthers();
    // The compositor speaks in logical units: 1040 at scale 2 is kept as 2080 pixels.
    top.granted = along * scale;
    std::vector<DockStrip> after = top.windows->stripsHeldByOthers();
    bool same = before.size() == after.size() &&
                std::equal(before.begin(), before.end(), after.begin(),
                           [](const DockStrip& a, const DockStrip& b) {
                               return a.edge == b.edge && sameRect(a.rect, b.rect);
                           });
    if (!same) top.windows->input_.push(waylandinput::Strips{});
    top.windows->show(top, RECT{0, 0, widthOf(top.rect), heightOf(top.rect)});
}

void WaylandWindows::layerClosed(void* data, zwlr_layer_surface_v1*) {
    // Only marked here; refresh() replaces the surface once the compositor's events have been
    // handled, so the role is not torn down inside its own listener.
    static_cast<TopLevel*>(data)->closedByCompositor = true;
}

void WaylandWindows::surfaceConfigured(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto& top = *static_cast<TopLevel*>(data);
    xdg_surface_ack_configure(surface, serial);
    bool first = !top.configured;
    top.configured = true;
    // Later configures are acknowledged without drawing, since the window's size does not follow
    // the compositor's.
    if (first) top.windows->show(top, RECT{0, 0, widthOf(top.rect), heightOf(top.rect)});
}

void WaylandWindows::toplevelConfigured(void*, xdg_toplevel*, std::int32_t, std::int32_t,
                                        wl_array*) {
    // The size stays the layer's: the window has a fixed size.
}

void WaylandWindows::toplevelClosed(void* data, xdg_toplevel*) {
    auto& top = *static_cast<TopLevel*>(data);
    // The surface stays up: the request is only queued for the layer, and the role goes when
    // changed() reports the window hidden or destroyed.
    top.windows->input_.push(waylandinput::Close{top.hwnd});
}

}  // namespace vorn::host
