// The desktop's input method: Xlib's X Input Method for the user's locale, either a server the
// locale modifiers name (XMODIFIERS, such as @im=ibus) or Xlib's own, which composes dead keys
// and Compose sequences from the locale's Compose table. Each top-level X window of ours has an
// input context; every event passes XFilterEvent first, and a key press's text is what
// Xutf8LookupString gives for it. Without an input method the text is XLookupString's, as the
// keyboard layout has it: no dead keys, no composing.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "X11Display.h"

namespace vorn::host {

class X11InputMethod {
public:
    // Takes the user's locale for character classes (LC_CTYPE) and opens the input method.
    explicit X11InputMethod(X11Display& display);
    ~X11InputMethod();
    X11InputMethod(const X11InputMethod&) = delete;
    X11InputMethod& operator=(const X11InputMethod&) = delete;

    // A top-level X window of ours was made, or is about to go.
    void attach(Window window);
    void detach(Window window);
    // The keyboard focus came to one of our windows or left it.
    void focus(Window window, bool gained);

    // True when the input method took the event (a dead key, a key in a Compose sequence, or
    // its own traffic): the program must not see it.
    bool filter(XEvent& event);

    // What a key press typed, in UTF-8: the layout's character, a composed one, or an input
    // method's text; "" for a key that types nothing.
    std::string lookup(XKeyEvent& event);

    bool opened() const { return im_ != nullptr; }

private:
    struct Context {
        Window window;
        XIC ic;
    };

    void open();
    XIC createContext(Window window);
    Context* find(Window window);
    static void destroyed(XIM im, XPointer self, XPointer unused);

    X11Display& display_;
    XIM im_ = nullptr;
    XIMStyle style_ = 0;
    bool reopen_ = false;  // the input method server ended: open one again
    std::vector<Context> contexts_;
};

}  // namespace vorn::host
