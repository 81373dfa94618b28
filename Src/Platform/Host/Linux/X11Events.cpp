// X events become the layer's input here, in one switch: pointer and keys to the window under
// the pointer or with the focus, exposures shown again from the host's copy, and changes of
// the desktop told to the appbar manager.
#include <X11/Xlib.h>

#include "X11HostImpl.h"
#include "X11Keys.h"

namespace vorn::host {

namespace {

POINT rootPoint(int x, int y) {
    return POINT{x, y};
}

}  // namespace

void X11Host::dispatch(XEvent& event, InputSink& sink) {
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease:
            // FIXME: the layer takes the left button only; the others and the wheel wait.
            if (event.xbutton.button == Button1 && windows_.ours(event.xbutton.window)) {
                sink.mouse(event.type == ButtonPress ? MouseAction::Press : MouseAction::Release,
                           rootPoint(event.xbutton.x_root, event.xbutton.y_root));
            }
            break;
        case MotionNotify:
            if (windows_.ours(event.xmotion.window)) {
                sink.mouse(MouseAction::Move,
                           rootPoint(event.xmotion.x_root, event.xmotion.y_root));
            }
            break;
        case EnterNotify:
        case LeaveNotify:
            // Where the pointer went, so that a window it left (an autohiding bar) sees it go.
            if (windows_.ours(event.xcrossing.window)) {
                sink.mouse(MouseAction::Move,
                           rootPoint(event.xcrossing.x_root, event.xcrossing.y_root));
            }
            break;
        case KeyPress:
        case KeyRelease: {
            if (!windows_.ours(event.xkey.window)) break;
            TypedKey key = translateKey(event.xkey);
            if (key.virtualKey != 0) sink.key(key.virtualKey, event.type == KeyPress);
            if (key.typed) sink.character(*key.typed);
            break;
        }
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            windows_.expose(e.window, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            break;
        }
        case PropertyNotify:
            if (event.xproperty.window == display_->root()) {
                for (DesktopChange change : desktop_.rootChanged(event.xproperty.atom)) {
                    notifyDesktopChanged(change);
                }
            }
            break;
        case FocusIn:
        case FocusOut:
            // FIXME: WM_ACTIVATE and the foreground window follow the focus once the input
            // sink takes focus changes; until then a click activates, as in a headless run.
            break;
        case ClientMessage:
            // WM_DELETE_WINDOW from the window manager: our windows close by their own buttons.
            break;
        default: break;
    }
}

}  // namespace vorn::host
