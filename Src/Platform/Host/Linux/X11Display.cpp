// Opening the display: the visual our 0x00RRGGBB buffers can be shown in as they are, the atoms,
// and error handlers that keep one lost window or a dead server from ending the process abruptly.
#include "X11Display.h"

#include "../Host.h"
#include "DesktopDpi.h"

#include <X11/extensions/XShm.h>

#include <cstdlib>

namespace vorn::host {

namespace {

// Shared by the whole process, because Xlib's handlers get no pointer of ours; countError() raises
// it and syncFailed() reads and clears it.
int g_errors = 0;
bool g_lost = false;

// Returning lets Xlib carry on after a failed request, where its default handler would end the
// process.
int countError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

// The server went away: the desktop session is over, as at logout, and the exit handlers run.
// Xlib must not be called again on the way out.
int sessionEnded(Display*) {
    // Set before exit(), since destructors run by the exit handlers ask lost() to learn whether
    // they may still call Xlib.
    g_lost = true;
    std::exit(0);
}

struct AtomName {
    Atom X11Atoms::*slot;
    const char* name;
};

// open() fills the atoms from this table; a field of X11Atoms without a row here would stay 0,
// which is None.
constexpr AtomName kAtomNames[] = {
    {&X11Atoms::wmProtocols, "WM_PROTOCOLS"},
    {&X11Atoms::wmDeleteWindow, "WM_DELETE_WINDOW"},
    {&X11Atoms::motifWmHints, "_MOTIF_WM_HINTS"},
    {&X11Atoms::netWmName, "_NET_WM_NAME"},
    {&X11Atoms::utf8String, "UTF8_STRING"},
    {&X11Atoms::netWmWindowType, "_NET_WM_WINDOW_TYPE"},
    {&X11Atoms::netWmWindowTypeDock, "_NET_WM_WINDOW_TYPE_DOCK"},
    {&X11Atoms::netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
    {&X11Atoms::netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
    {&X11Atoms::netWmWindowTypeSplash, "_NET_WM_WINDOW_TYPE_SPLASH"},
    {&X11Atoms::netWmUserTime, "_NET_WM_USER_TIME"},
    {&X11Atoms::netWmState, "_NET_WM_STATE"},
    {&X11Atoms::netWmStateAbove, "_NET_WM_STATE_ABOVE"},
    {&X11Atoms::netWmStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
    {&X11Atoms::netWmStateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
    {&X11Atoms::netWmStateModal, "_NET_WM_STATE_MODAL"},
    {&X11Atoms::netWmStateFullscreen, "_NET_WM_STATE_FULLSCREEN"},
    {&X11Atoms::netWmDesktop, "_NET_WM_DESKTOP"},
    {&X11Atoms::netWmStrut, "_NET_WM_STRUT"},
    {&X11Atoms::netWmStrutPartial, "_NET_WM_STRUT_PARTIAL"},
    {&X11Atoms::netWmPid, "_NET_WM_PID"},
    {&X11Atoms::netWorkarea, "_NET_WORKAREA"},
    {&X11Atoms::netClientList, "_NET_CLIENT_LIST"},
    {&X11Atoms::netClientListStacking, "_NET_CLIENT_LIST_STACKING"},
    {&X11Atoms::netActiveWindow, "_NET_ACTIVE_WINDOW"},
};

}  // namespace

std::unique_ptr<X11Display> X11Display::open(const char* name, std::string& error) {
    // Owned from the start, so each early return below also closes a connection that was opened.
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<X11Display> display(new X11Display());
    display->display_ = XOpenDisplay(name);
    if (display->display_ == nullptr) {
        // XDisplayName() turns a null name into the DISPLAY setting, so the message names the
        // display that was tried.
        error = std::string("cannot open the X display ") + XDisplayName(name);
        return nullptr;
    }
    XSetErrorHandler(countError);
    XSetIOErrorHandler(sessionEnded);
    Display* d = display->display_;
    int screen = DefaultScreen(d);
    display->root_ = RootWindow(d, screen);
    display->visual_ = DefaultVisual(d, screen);
    display->depth_ = DefaultDepth(d, screen);
    // FIXME: 16-bit and other visuals would need a conversion of every presented rectangle.
    Visual* v = display->visual_;
    // Depth 32 passes as well as 24; the masks decide whether a 0x00RRGGBB pixel can be shown
    // unconverted, so a visual with red and blue swapped is refused.
    if ((display->depth_ != 24 && display->depth_ != 32) || v->red_mask != 0xFF0000 ||
        v->green_mask != 0x00FF00 || v->blue_mask != 0x0000FF) {
        error = "the X display's default visual is not 24-bit true colour";
        return nullptr;
    }
    for (const AtomName& entry : kAtomNames) {
        // False creates an atom the server does not know yet, so a name no other client has used
        // still gets a usable atom.
        display->atoms_.*entry.slot = XInternAtom(d, entry.name, False);
    }
    // Tells only that the server has the extension; attaching a segment can still fail, as with a
    // server on another machine.
    display->shm_ = XShmQueryExtension(d) == True;
    // Brings the root's PropertyNotify events, on which X11Desktop::rootChanged() depends. A later
    // XSelectInput() on the root over this connection replaces the mask, so it must include this
    // bit.
    XSelectInput(d, display->root_, PropertyChangeMask);
    return display;
}

bool X11Display::lost() {
    return g_lost;
}

X11Display::~X11Display() {
    // The pointer is null when XOpenDisplay() failed, and after a lost connection closing it would
    // be a forbidden Xlib call.
    if (display_ != nullptr && !g_lost) {
        XCloseDisplay(display_);
    }
}

int X11Display::width() const {
    return DisplayWidth(display_, DefaultScreen(display_));
}

int X11Display::height() const {
    return DisplayHeight(display_, DefaultScreen(display_));
}

std::vector<long> X11Display::property(Window window, Atom name, Atom type) const {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::vector<long> items;
    // The length counts 32-bit units, so one call returns at most 4096 items. A window that has
    // vanished makes the call fail and leaves the list empty.
    if (XGetWindowProperty(display_, window, name, 0, 4096, False, type, &actualType, &format,
                           &count, &remaining, &data) == Success &&
        data != nullptr) {
        if (actualType == type && format == 32) {
            // Xlib stores format 32 items as longs, 8 bytes each on 64-bit Linux, so they must not
            // be read as 32-bit integers.
            const long* values = reinterpret_cast<const long*>(data);
            items.assign(values, values + count);
        }
        XFree(data);
    }
    return items;
}

void X11Display::setProperty(Window window, Atom name, Atom type, const std::vector<long>& items) {
    // An empty list leaves the property in place with no items; it does not delete it.
    XChangeProperty(display_, window, name, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
}

bool X11Display::syncFailed() {
    // Errors arrive after the request that caused them, so the count is complete only after this
    // round trip. False keeps queued events. Errors from earlier requests count too, so call this
    // once beforehand to test a single request.
    XSync(display_, False);
    bool failed = g_errors != 0;
    g_errors = 0;
    return failed;
}

int X11Display::dotsPerInch() const {
    // Xlib keeps the root window's RESOURCE_MANAGER as it was at the connection.
    if (const char* resources = XResourceManagerString(display_)) {
        // The user's Xft setting comes first, then the density from the screen's width in pixels
        // and millimetres, then the design value; an empty result moves on to the next.
        if (std::optional<int> dpi = xftDpi(resources)) return *dpi;
    }
    int screen = DefaultScreen(display_);
    if (std::optional<int> dpi =
            physicalDpi(DisplayWidth(display_, screen), DisplayWidthMM(display_, screen))) {
        return *dpi;
    }
    return kDesignDpi;
}

}  // namespace vorn::host
