// The desktop's settings through XSETTINGS: the owner of the _XSETTINGS_S<screen> selection (the
// settings daemon of GNOME, Xfce, MATE...) keeps them in its window's _XSETTINGS_SETTINGS
// property. Read at start and again when the property changes, the owner goes or a new one
// announces itself (a MANAGER message on the root); without an owner the defaults stand.
#pragma once

#include <X11/Xlib.h>

#include "../../Api/Types.h"
#include "X11Display.h"

namespace vorn::host {

class X11Settings {
public:
    explicit X11Settings(X11Display& display);

    // The caret blink time as GetCaretBlinkTime gives it.
    UINT caretBlinkTime() const { return caretBlinkTime_; }

    // Reads the settings again when the event tells of a change; true when it was one of ours.
    bool handle(const XEvent& event);

private:
    void read();

    X11Display& display_;
    Atom selection_;
    Atom settings_;
    Atom manager_;
    Window owner_ = None;
    UINT caretBlinkTime_;
};

}  // namespace vorn::host
