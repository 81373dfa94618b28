// Device contexts: where drawing goes (a pixel buffer, the origin of the logical coordinates in
// it, the clip region) and the drawing state (selected objects, colours, the current position).
// The window layer makes them for windows; GDI draws through them.
#pragma once

#include <cstdint>
#include <memory>

#include "../Api/Gdi.h"
#include "PixelBuffer.h"
#include "Region.h"

namespace vorn::gdi {

struct DeviceContext {
    std::shared_ptr<PixelBuffer> target;  // null: drawing goes nowhere (a screen DC)
    POINT origin{};                       // logical (0, 0) in target pixels
    Region clip;                          // target pixels, always inside the target
    // The selected brush, pen and font, in the order of GdiObject's kinds.
    HGDIOBJ selected[3] = {};
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    POINT position{};  // logical, for LineTo
    // A memory context draws into the bitmap it selects.
    bool memory = false;
    HGDIOBJ bitmap = nullptr;
    // A context from GetDC follows its window: when windows have moved, shown or hidden since
    // it was last used, the window layer brings its target, origin and clip up to date, so that
    // a context kept from one use to the next still draws where the window is now.
    HWND follows = nullptr;
    std::uint64_t layout = 0;  // the window layout it was last brought up to date with

    HBRUSH brush() const { return static_cast<HBRUSH>(selected[0]); }
    HPEN pen() const { return static_cast<HPEN>(selected[1]); }
    HFONT font() const { return static_cast<HFONT>(selected[2]); }

    POINT toDevice(int x, int y) const { return POINT{x + origin.x, y + origin.y}; }
    RECT toDevice(const RECT& r) const {
        return RECT{r.left + origin.x, r.top + origin.y, r.right + origin.x, r.bottom + origin.y};
    }
};

// A new device context with the default objects selected: white brush, black pen, system font.
// The clip is cut to the target.
HDC createDc(std::shared_ptr<PixelBuffer> target, POINT origin, Region clip);
// Brings a following context up to date; set by the window layer.
using DcFollower = void (*)(DeviceContext& dc);
void setDcFollower(DcFollower follower);
DeviceContext* findDc(HDC hdc);
// Selects the objects out and frees the context; false for a handle that is not one.
bool deleteDc(HDC hdc);
void deleteDcsForTests();

// The context's clip for a while, narrowed to a logical rectangle (DrawText's clipping).
class ClipNarrowing {
public:
    ClipNarrowing(DeviceContext& dc, const RECT& logical);
    ~ClipNarrowing();
    ClipNarrowing(const ClipNarrowing&) = delete;
    ClipNarrowing& operator=(const ClipNarrowing&) = delete;

private:
    DeviceContext& dc_;
    Region saved_;
};

}  // namespace vorn::gdi
