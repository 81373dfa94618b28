#include "X11InputMethod.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <clocale>

#include "X11Keys.h"

namespace vorn::host {

namespace {

// Xlib's text calls and its input methods follow LC_CTYPE: the user's, or C when Xlib cannot
// handle that locale.
void takeUserLocale() {
    if (std::setlocale(LC_CTYPE, "") == nullptr || XSupportsLocale() == False) {
        std::setlocale(LC_CTYPE, "C");
    }
}

// The input method draws its own preedit and status, or none at all: the layer has no place to
// draw them.
XIMStyle styleOf(XIM im) {
    XIMStyles* styles = nullptr;
    if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) != nullptr || styles == nullptr) {
        return 0;
    }
    XIMStyle chosen = 0;
    for (unsigned short i = 0; i < styles->count_styles; ++i) {
        XIMStyle style = styles->supported_styles[i];
        if (style == (XIMPreeditNothing | XIMStatusNothing)) {
            chosen = style;
            break;
        }
        if (style == (XIMPreeditNone | XIMStatusNone)) chosen = style;
    }
    XFree(styles);
    return chosen;
}

}  // namespace

X11InputMethod::X11InputMethod(X11Display& display) : display_(display) {
    takeUserLocale();
    open();
}

X11InputMethod::~X11InputMethod() {
    if (X11Display::lost()) return;
    for (Context& context : contexts_) {
        if (context.ic != nullptr) XDestroyIC(context.ic);
    }
    if (im_ != nullptr) XCloseIM(im_);
}

// The input method the user's modifiers name (XMODIFIERS); when that server is not there,
// Xlib's own, which composes from the locale's table.
void X11InputMethod::open() {
    Display* d = display_.get();
    if (XSetLocaleModifiers("") != nullptr) im_ = XOpenIM(d, nullptr, nullptr, nullptr);
    if (im_ == nullptr && XSetLocaleModifiers("@im=none") != nullptr) {
        im_ = XOpenIM(d, nullptr, nullptr, nullptr);
    }
    if (im_ == nullptr) return;
    style_ = styleOf(im_);
    if (style_ == 0) {
        XCloseIM(im_);
        im_ = nullptr;
        return;
    }
    XIMCallback onDestroy{reinterpret_cast<XPointer>(this), &X11InputMethod::destroyed};
    XSetIMValues(im_, XNDestroyCallback, &onDestroy, nullptr);
    for (Context& context : contexts_) context.ic = createContext(context.window);
}

// An input method server that ends takes its contexts with it; the next event opens another.
void X11InputMethod::destroyed(XIM, XPointer self, XPointer) {
    auto* method = reinterpret_cast<X11InputMethod*>(self);
    method->im_ = nullptr;
    for (Context& context : method->contexts_) context.ic = nullptr;
    method->reopen_ = true;
}

XIC X11InputMethod::createContext(Window window) {
    Display* d = display_.get();
    XIC ic = XCreateIC(im_, XNInputStyle, style_, XNClientWindow, window, XNFocusWindow, window,
                       nullptr);
    if (ic == nullptr) return nullptr;
    // The events the input method needs to see on the window besides ours.
    long wanted = 0;
    XWindowAttributes attributes{};
    if (XGetICValues(ic, XNFilterEvents, &wanted, nullptr) == nullptr && wanted != 0 &&
        XGetWindowAttributes(d, window, &attributes) != 0) {
        XSelectInput(d, window, attributes.your_event_mask | wanted);
    }
    return ic;
}

X11InputMethod::Context* X11InputMethod::find(Window window) {
    auto it = std::find_if(contexts_.begin(), contexts_.end(),
                           [window](const Context& context) { return context.window == window; });
    return it == contexts_.end() ? nullptr : &*it;
}

void X11InputMethod::attach(Window window) {
    if (window == None || find(window) != nullptr) return;
    contexts_.push_back({window, im_ != nullptr ? createContext(window) : nullptr});
}

void X11InputMethod::detach(Window window) {
    Context* context = find(window);
    if (context == nullptr) return;
    if (context->ic != nullptr && !X11Display::lost()) XDestroyIC(context->ic);
    std::erase_if(contexts_, [window](const Context& c) { return c.window == window; });
}

void X11InputMethod::focus(Window window, bool gained) {
    Context* context = find(window);
    if (context == nullptr || context->ic == nullptr) return;
    if (gained) {
        XSetICFocus(context->ic);
    } else {
        XUnsetICFocus(context->ic);
    }
}

bool X11InputMethod::filter(XEvent& event) {
    if (reopen_) {
        reopen_ = false;
        open();
    }
    return XFilterEvent(&event, None) == True;
}

std::string X11InputMethod::lookup(XKeyEvent& event) {
    Context* context = find(event.window);
    if (context == nullptr || context->ic == nullptr) return layoutText(event);
    std::string text(64, '\0');
    KeySym keysym = NoSymbol;
    Status status = XLookupNone;
    int length = Xutf8LookupString(context->ic, &event, text.data(), static_cast<int>(text.size()),
                                   &keysym, &status);
    if (status == XBufferOverflow) {
        text.assign(static_cast<std::size_t>(length), '\0');
        length = Xutf8LookupString(context->ic, &event, text.data(), static_cast<int>(text.size()),
                                   &keysym, &status);
    }
    if ((status != XLookupChars && status != XLookupBoth) || length <= 0) return "";
    text.resize(std::min(static_cast<std::size_t>(length), text.size()));
    return text;
}

}  // namespace vorn::host
