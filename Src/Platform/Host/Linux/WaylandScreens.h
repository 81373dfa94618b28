// The compositor's outputs as the screen metrics: each wl_output's place, mode and scale, read
// again at each of its "done" events and as outputs come and go. The first output announced
// is the primary, on which the appbars dock. The host's scale (buffer pixels to the compositor's
// logical units) is the primary's when the host started, as its DPI is.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "../ScreenMetrics.h"
#include "WaylandDisplay.h"
#include "WaylandLayout.h"

namespace vorn::host {

class WaylandScreens {
public:
    explicit WaylandScreens(WaylandDisplay& display);
    ~WaylandScreens();
    WaylandScreens(const WaylandScreens&) = delete;
    WaylandScreens& operator=(const WaylandScreens&) = delete;

    const ScreenMetrics& metrics() const { return metrics_; }
    // The primary output, or nullptr while there is none.
    wl_output* primary() const;
    // The primary's scale as it stands now; 1 without one.
    int primaryScale() const;
    // Fixes the scale the metrics are measured at (the host's, from its start).
    void setHostScale(int scale);
    int hostScale() const { return hostScale_; }

    // Whether the metrics changed since the last call.
    bool takeChange();

private:
    struct Output {
        std::uint32_t name = 0;
        wl_output* output = nullptr;
        OutputGeometry shown;    // as last done
        OutputGeometry pending;  // as the events since say
        bool turned = false;     // a quarter turn: the mode's width and height swap
        int modeWidth = 0;
        int modeHeight = 0;
        bool done = false;
    };
    static void geometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                         std::int32_t, std::int32_t, const char*, const char*,
                         std::int32_t transform);
    static void mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                     std::int32_t height, std::int32_t);
    static void done(void* data, wl_output*);
    static void scale(void* data, wl_output*, std::int32_t factor);
    Output* find(wl_output* output);
    void added(std::uint32_t name, wl_output* output);
    void removed(std::uint32_t name);
    void measure();

    WaylandDisplay& display_;
    std::vector<std::unique_ptr<Output>> outputs_;
    ScreenMetrics metrics_;
    int hostScale_ = 1;
    bool changed_ = false;
};

}  // namespace vorn::host
