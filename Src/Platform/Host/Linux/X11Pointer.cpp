/*
 * Keeps the X pointer in step with the layer's cursor and mouse capture. over and cursorChanged
 * each store one half of the state, the window under the pointer and the cursor, and show applies
 * the pair, so they may come in either order. Capture is separate: captureChanged takes or drops a
 * pointer grab. Calls to X are skipped once the display is lost.
 */
#include "X11Pointer.h"

#include <X11/cursorfont.h>

#include <cstdint>

#include "../../Api/User.h"
#include "../Host.h"

namespace vorn::host {

namespace {

// The X cursor font's shape for an IDC_ id; 0 when there is none.
unsigned shapeOf(std::uintptr_t id) {
    switch (id) {
        case 32512: return XC_left_ptr;             // IDC_ARROW
        case 32513: return XC_xterm;                // IDC_IBEAM
        case 32514: return XC_watch;                // IDC_WAIT
        case 32515: return XC_crosshair;            // IDC_CROSS
        case 32516: return XC_sb_up_arrow;          // IDC_UPARROW
        case 32642: return XC_bottom_right_corner;  // IDC_SIZENWSE
        case 32643: return XC_bottom_left_corner;   // IDC_SIZENESW
        case 32644: return XC_sb_h_double_arrow;    // IDC_SIZEWE
        case 32645: return XC_sb_v_double_arrow;    // IDC_SIZENS
        case 32646: return XC_fleur;                // IDC_SIZEALL
        case 32648: return XC_X_cursor;             // IDC_NO
        case 32649: return XC_hand2;                // IDC_HAND
        default: return 0;
    }
}

}  // namespace

std::optional<MouseButton> mouseButtonOf(unsigned xButton) {
    switch (xButton) {
        case Button1: return MouseButton::Left;
        case Button2: return MouseButton::Middle;
        case Button3: return MouseButton::Right;
        default: return std::nullopt;
    }
}

// X reports a wheel notch as a button press and release, so a caller should count the press alone
// or each notch turns twice.
int wheelDeltaOf(unsigned xButton) {
    if (xButton == Button4) return WHEEL_DELTA;
    if (xButton == Button5) return -WHEEL_DELTA;
    return 0;
}

X11Pointer::~X11Pointer() {
    if (X11Display::lost()) return;
    for (const auto& [shape, cursor] : cursors_) XFreeCursor(display_.get(), cursor);
}

Cursor X11Pointer::fontCursor(HCURSOR cursor) {
    auto handle = reinterpret_cast<std::uintptr_t>(cursor);
    // The subtraction below is unsigned and would wrap for a handle under the base.
    if (handle < kStockCursorBase) return None;
    unsigned shape = shapeOf(handle - kStockCursorBase);
    if (shape == 0) return None;
    auto found = cursors_.find(shape);
    // Each shape is created once and kept until the destructor frees it, so changing back and
    // forth between cursors makes no new server resources.
    if (found != cursors_.end()) return found->second;
    Cursor made = XCreateFontCursor(display_.get(), shape);
    cursors_.emplace(shape, made);
    return made;
}

void X11Pointer::show() {
    // The window stored by over may have been destroyed since, and defining a cursor on it would
    // raise an X error; hence the check with windows_.
    if (X11Display::lost() || under_ == None || !windows_.ours(under_)) return;
    Cursor shown = fontCursor(cursor_);
    if (shown == None) {
        // Without a cursor of its own the window shows its parent's.
        XUndefineCursor(display_.get(), under_);
    } else {
        XDefineCursor(display_.get(), under_, shown);
    }
    XFlush(display_.get());
}

void X11Pointer::over(Window xid) {
    // Motion within one window costs no request to the server.
    if (xid == under_) return;
    under_ = xid;
    show();
}

void X11Pointer::cursorChanged(HCURSOR cursor) {
    cursor_ = cursor;
    show();
}

void X11Pointer::captureChanged(HWND captured) {
    if (X11Display::lost()) return;
    Display* d = display_.get();
    // The captured window's X window is its top-level window's, up the chain of parents.
    Window xid = 0;
    // Stops at the first window that has an X window. A null capture, or a chain without one,
    // leaves xid at 0 and so releases the grab.
    for (HWND h = captured; h != nullptr && xid == 0; h = GetParent(h)) xid = windows_.xidOf(h);
    if (xid == 0) {
        if (grabbed_) XUngrabPointer(d, CurrentTime);
        grabbed_ = false;
    } else {
        // Owner events: our other windows still get their own input; the rest of the screen's
        // comes to the captured window.
        constexpr unsigned kMask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        // The server can refuse, for instance while another client holds the pointer, so the
        // outcome is stored and the release branch ungrabs only after a success.
        grabbed_ = XGrabPointer(d, xid, True, kMask, GrabModeAsync, GrabModeAsync, None, None,
                                CurrentTime) == GrabSuccess;
    }
    XFlush(d);
}

}  // namespace vorn::host
