// What the pointer looks like and where its input goes: the layer's cursor shown on the X window
// under the pointer, and the mouse capture held as a pointer grab on the captured window's
// top-level X window.
#pragma once

#include <X11/Xlib.h>

#include <map>
#include <optional>

#include "../../Api/Types.h"
#include "../Host.h"
#include "X11Display.h"
#include "X11Windows.h"

namespace vorn::host {

// The layer's button for an X pointer button: 1 left, 2 middle, 3 right; nullopt for the rest.
std::optional<MouseButton> mouseButtonOf(unsigned xButton);

// The wheel's turn, in WHEEL_DELTA units, that a press of an X pointer button stands for: one
// notch away from the user for 4, towards the user for 5; 0 for the rest (6 and 7, the
// sideways wheel, included).
int wheelDeltaOf(unsigned xButton);

class X11Pointer {
public:
    X11Pointer(X11Display& display, X11Windows& windows) : display_(display), windows_(windows) {}
    ~X11Pointer();
    X11Pointer(const X11Pointer&) = delete;
    X11Pointer& operator=(const X11Pointer&) = delete;

    // The pointer is over this X window of ours; it shows the current cursor from now on.
    void over(Window xid);
    void cursorChanged(HCURSOR cursor);
    void captureChanged(HWND captured);

private:
    // The X font cursor for a stock cursor handle; None for nullptr or a cursor we do not know.
    Cursor fontCursor(HCURSOR cursor);
    void show();

    X11Display& display_;
    X11Windows& windows_;
    std::map<unsigned, Cursor> cursors_;  // by X cursor font shape
    HCURSOR cursor_ = nullptr;
    Window under_ = None;
    bool grabbed_ = false;
};

}  // namespace vorn::host
