// One Wayland surface for each of our top-level windows while it is shown: an appbar's window is
// a layer surface at its edge of the primary output, its exclusive zone the strip it holds; any
// other window is an xdg toplevel of a fixed size, which the compositor places (a floating
// window). The host keeps a copy of each window's pixels, so that a surface configured after
// the layer painted still shows them, and hands them over in shared-memory buffers.
#pragma once

#include <wayland-client.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../Desktop.h"
#include "../Host.h"
#include "WaylandBuffers.h"
#include "WaylandDisplay.h"
#include "WaylandInput.h"
#include "WaylandLayout.h"
#include "WaylandScreens.h"

namespace vorn::host {

class WaylandWindows {
public:
    WaylandWindows(WaylandDisplay& display, WaylandScreens& screens, WaylandInputQueue& input)
        : display_(display), screens_(screens), input_(input) {}
    ~WaylandWindows();
    WaylandWindows(const WaylandWindows&) = delete;
    WaylandWindows& operator=(const WaylandWindows&) = delete;

    void changed(WindowChange change, const TopLevelWindow& window);
    void present(HWND hwnd, const PixelView& pixels, const RECT& dirty);
    // The strip an appbar holds (its window becomes a layer surface), or none: the surface then
    // reserves nothing, but stays where it is until the window goes.
    void setStrip(HWND hwnd, const std::optional<DockStrip>& strip);
    // The outputs changed: layer surfaces are placed again on the primary.
    void screenMoved();
    // After the compositor's events: windows whose layer surface it closed stand again.
    void refresh();

    // The layer's window behind a surface of ours, or nullptr.
    HWND handleOf(wl_surface* surface) const;
    // The screen point of a point on a surface of ours, in its logical units.
    std::optional<POINT> screenPoint(wl_surface* surface, double x, double y) const;
    // What a surface of ours shows, in screen coordinates.
    std::optional<RECT> shownRect(wl_surface* surface) const;
    // Whether a layer surface was moved or resized and the compositor has not yet caught up:
    // the pointer's places on it meanwhile are measured from where it stood before.
    bool settling(wl_surface* surface) const;
    // Whether a surface of ours is an appbar's that never takes the keyboard (an autohiding
    // bar's): a pointer leaving it is the one sign that the user went to another program.
    bool keyboardless(wl_surface* surface) const;
    // The others' share of the primary's edges, as the compositor's configures tell it.
    std::vector<DockStrip> stripsHeldByOthers() const;

private:
    struct TopLevel {
        WaylandWindows* windows = nullptr;
        HWND hwnd = nullptr;
        HWND owner = nullptr;
        RECT rect{};
        std::string className;
        std::string title;
        DWORD style = 0;
        DWORD exStyle = 0;
        std::optional<DockStrip> strip;
        bool holdsStrip = false;  // the strip is reserved, not only remembered
        std::vector<std::uint32_t> pixels;
        int pixelWidth = 0;
        int pixelHeight = 0;
        wl_surface* surface = nullptr;
        zwlr_layer_surface_v1* layer = nullptr;
        xdg_surface* xdgSurface = nullptr;
        xdg_toplevel* toplevel = nullptr;
        zxdg_toplevel_decoration_v1* decoration = nullptr;
        bool configured = false;
        bool closedByCompositor = false;
        std::optional<LayerPlacement> placed;
        bool onTopLayer = false;
        std::optional<bool> takesKeyboard;  // as last told the compositor
        LONG granted = 0;                // the length along its edge the compositor gave, in pixels
        SIZE fixedSize{};                // the toplevel's size as last told
        wl_callback* settled = nullptr;  // the compositor's answer after the last placement
        RECT shown{};                    // what the surface shows, in screen coordinates
        ShmBuffers buffers;
    };

    TopLevel* find(HWND hwnd);
    const TopLevel* find(wl_surface* surface) const;
    TopLevel& remember(HWND hwnd);
    bool wantsLayer(const TopLevel& top) const;
    void giveRole(TopLevel& top);
    void makeLayer(TopLevel& top);
    void makeToplevel(TopLevel& top);
    void dropRole(TopLevel& top);
    void place(TopLevel& top);
    void setKeyboard(TopLevel& top, bool wanted);
    void describe(TopLevel& top);
    // Shows the window's pixels on its surface, dirty (window coordinates) changed.
    void show(TopLevel& top, const RECT& dirty);
    // The part of the window its surface shows, in window coordinates.
    RECT shownPart(const TopLevel& top) const;
    void destroy(HWND hwnd);

    static void layerConfigured(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                                std::uint32_t width, std::uint32_t height);
    static void layerClosed(void* data, zwlr_layer_surface_v1* layer);
    static void surfaceConfigured(void* data, xdg_surface* surface, std::uint32_t serial);
    static void toplevelConfigured(void* data, xdg_toplevel* toplevel, std::int32_t width,
                                   std::int32_t height, wl_array* states);
    static void toplevelClosed(void* data, xdg_toplevel* toplevel);
    static void placementSettled(void* data, wl_callback* callback, std::uint32_t);

    WaylandDisplay& display_;
    WaylandScreens& screens_;
    WaylandInputQueue& input_;
    std::vector<std::unique_ptr<TopLevel>> windows_;
};

}  // namespace vorn::host
