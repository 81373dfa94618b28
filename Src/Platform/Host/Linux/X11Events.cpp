// X events become the layer's input here, in one switch: pointer and keys to the window under
// the pointer or with the focus (keys with the text they typed), exposures shown again from the
// host's copy, changes of the desktop and of the screen told to the appbar manager, and of the
// desktop's settings read again.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>

#include "../../Api/User.h"
#include "X11HostImpl.h"
#include "X11Keys.h"
#include "X11Pointer.h"

namespace vorn::host {

bool X11Host::focusIsOurs() {
    Window focused = None;
    int revert = 0;
    XGetInputFocus(display_->get(), &focused, &revert);
    return windows_.ours(focused);
}

// The window manager made another client's window active. The layer may hold one of our
// windows active without it ever having had the X focus (it activates a window it shows), so
// no FocusOut would tell it.
void X11Host::activeWindowChanged(InputSink& sink) {
    std::vector<long> value =
        display_->property(display_->root(), display_->atoms().netActiveWindow, XA_WINDOW);
    Window active = value.empty() ? None : static_cast<Window>(value[0]);
    if (active == activeWindow_) return;
    activeWindow_ = active;
    if (active != None && !windows_.ours(active)) sink.focus(nullptr, false);
}

void X11Host::randrChanged(XEvent& event, InputSink& sink) {
    bool metricsChanged = screens_.screenChanged(event);
    if (metricsChanged) windows_.screenMoved();
    // Struts are measured from the edges of the whole X screen, which may change on its own
    // (the monitor first, the screen's size in a second event).
    bool stripsChanged = desktop_.screenChanged();
    if (metricsChanged) {
        screenChanged(sink);
    } else if (stripsChanged) {
        notifyDesktopChanged(DesktopChange::Strips);
    }
}

// A key press types what the input method gives for it; one that comes without a key (keycode
// 0) is text the input method hands over on its own, such as a composed character.
void X11Host::keyChanged(XKeyEvent& event, InputSink& sink) {
    if (!windows_.ours(event.window)) return;
    if (event.type == KeyRelease) {
        if (std::optional<UINT> key = pressedKeys_.release(event.keycode))
            sink.key(*key, false, {});
        return;
    }
    std::u32string typed = typedText(keysymOf(event), inputMethod_.lookup(event));
    if (event.keycode == 0) {
        if (typed.empty()) return;
        sink.key(VK_PACKET, true, typed);
        sink.key(VK_PACKET, false, {});
        return;
    }
    UINT key = virtualKeyOf(event);
    if (key == 0 && !typed.empty()) key = VK_PACKET;
    if (key == 0) return;
    pressedKeys_.press(event.keycode, key);
    sink.key(key, true, typed);
}

void X11Host::dispatch(XEvent& event, InputSink& sink) {
    if (screens_.isScreenChange(event)) {
        randrChanged(event, sink);
        return;
    }
    if (settings_.handle(event)) return;
    switch (event.type) {
        case ButtonPress:
        case ButtonRelease: {
            const XButtonEvent& e = event.xbutton;
            if (!windows_.ours(e.window)) break;
            POINT at = screens_.toScreen(e.x_root, e.y_root);
            if (std::optional<MouseButton> button = mouseButtonOf(e.button)) {
                sink.mouse(event.type == ButtonPress ? MouseAction::Press : MouseAction::Release,
                           at, *button);
            } else if (event.type == ButtonPress && wheelDeltaOf(e.button) != 0) {
                // A wheel notch comes as a press and a release of its button: one turn.
                sink.wheel(at, wheelDeltaOf(e.button));
            }
            break;
        }
        case MotionNotify:
            if (windows_.ours(event.xmotion.window)) {
                pointer_.over(event.xmotion.window);
                sink.mouse(MouseAction::Move,
                           screens_.toScreen(event.xmotion.x_root, event.xmotion.y_root));
            }
            break;
        case EnterNotify:
        case LeaveNotify:
            // Where the pointer went, so that a window it left (an autohiding bar) sees it go.
            if (windows_.ours(event.xcrossing.window)) {
                if (event.type == EnterNotify) pointer_.over(event.xcrossing.window);
                sink.mouse(MouseAction::Move,
                           screens_.toScreen(event.xcrossing.x_root, event.xcrossing.y_root));
            }
            break;
        case KeyPress:
        case KeyRelease: keyChanged(event.xkey, sink); break;
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            windows_.expose(e.window, RECT{e.x, e.y, e.x + e.width, e.y + e.height});
            break;
        }
        case PropertyNotify:
            if (event.xproperty.window == display_->root()) {
                if (event.xproperty.atom == display_->atoms().netActiveWindow) {
                    activeWindowChanged(sink);
                }
                for (DesktopChange change : desktop_.rootChanged(event.xproperty.atom)) {
                    notifyDesktopChanged(change);
                }
            }
            break;
        case FocusIn:
        case FocusOut: {
            // Grabs (a menu, the window manager's key bindings) and moves within a window
            // change nothing the program sees.
            const XFocusChangeEvent& e = event.xfocus;
            if (e.mode == NotifyGrab || e.mode == NotifyUngrab || e.detail == NotifyInferior) {
                break;
            }
            HWND hwnd = windows_.handleOf(e.window);
            if (hwnd == nullptr) break;
            inputMethod_.focus(e.window, event.type == FocusIn);
            // Between two of our windows the FocusIn that follows does the activation.
            if (event.type == FocusOut && focusIsOurs()) break;
            sink.focus(hwnd, event.type == FocusIn);
            break;
        }
        case ClientMessage: {
            // WM_DELETE_WINDOW: the window manager's close, taken as the window's close box.
            const XClientMessageEvent& e = event.xclient;
            const X11Atoms& atoms = display_->atoms();
            if (e.message_type != atoms.wmProtocols || e.format != 32 ||
                static_cast<Atom>(e.data.l[0]) != atoms.wmDeleteWindow) {
                break;
            }
            if (HWND hwnd = windows_.handleOf(e.window)) sink.closeRequested(hwnd);
            break;
        }
        case SelectionRequest:
        case SelectionClear:
        case SelectionNotify: clipboard_.handle(event); break;
        default: break;
    }
}

}  // namespace vorn::host
