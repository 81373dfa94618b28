// The host's copy of one top-level window's pixels, in a shared-memory image where the server
// offers MIT-SHM and in process memory otherwise, so that exposed parts can be shown again
// without asking the layer.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "../Host.h"
#include "X11Display.h"

namespace vorn::host {

class X11Surface {
public:
    X11Surface(X11Display& display, int width, int height);
    ~X11Surface();
    X11Surface(const X11Surface&) = delete;
    X11Surface& operator=(const X11Surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    bool shared() const { return shared_; }

    // Takes the dirty part of the layer's pixels and shows it on the window.
    void update(Window target, const PixelView& pixels, const RECT& dirty);
    // Shows a part again (window coordinates).
    void show(Window target, RECT area);

private:
    bool attachShared();
    RECT clip(RECT area) const;
    // Waits until the server has read the segment for the last put, unless it already has.
    void awaitSegmentRead();

    X11Display& display_;
    int width_;
    int height_;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    bool shared_ = false;
    XShmSegmentInfo segment_{};
    unsigned long lastPut_ = 0;  // the request number of the last put from the segment
    std::vector<std::uint32_t> plain_;
};

}  // namespace vorn::host
