#include "X11Windows.h"

#include <unistd.h>

#include <algorithm>

#include "../../Api/Shell.h"
#include "../../Api/User.h"
#include "../../Kernel/ProgramName.h"
#include "X11Text.h"

namespace vorn::host {

namespace {

// WM_CLIENT_MACHINE: the host the program runs on, as the session's clients say it.
void setClientMachine(Display* d, Window window) {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) {
        return;
    }
    char* names[] = {host};
    XTextProperty machine{};
    if (XStringListToTextProperty(names, 1, &machine) != 0) {
        XSetWMClientMachine(d, window, &machine);
        XFree(machine.value);
    }
}

constexpr long kAllDesktops = 0xFFFFFFFF;
constexpr long kStateRemove = 0;
constexpr long kStateAdd = 1;
constexpr long kSourceApplication = 1;
constexpr long kMotifDecorations = 2;  // the flag saying the decorations field counts
constexpr long kEventMask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                            EnterWindowMask | LeaveWindowMask | KeyPressMask | KeyReleaseMask |
                            FocusChangeMask | StructureNotifyMask;

int widthOf(const RECT& r) {
    return std::max<int>(r.right - r.left, 1);
}

int heightOf(const RECT& r) {
    return std::max<int>(r.bottom - r.top, 1);
}

bool isDialog(HWND owner, DWORD exStyle, std::string_view className) {
    return owner != nullptr || (exStyle & WS_EX_DLGMODALFRAME) != 0 || className == "#32770";
}

// An unowned popup without a caption, a sizing frame or a system menu, and not a tool window:
// the user has nothing to move, size or close it by. Programs show such a window while they
// start (a splash screen); it takes no input and must not take the focus from the user's work.
bool isSplash(HWND owner, DWORD style, DWORD exStyle, std::string_view className) {
    return owner == nullptr && className != "#32770" && (style & WS_POPUP) != 0 &&
           (style & WS_CAPTION) != WS_CAPTION && (style & (WS_THICKFRAME | WS_SYSMENU)) == 0 &&
           (exStyle & (WS_EX_TOOLWINDOW | WS_EX_APPWINDOW)) == 0;
}

// The twelve values of _NET_WM_STRUT_PARTIAL for a strip, in root coordinates. A strip left
// beyond a screen that shrank, until its bar docks again, reserves nothing.
std::vector<long> strutPartial(const DockStrip& strip, int screenWidth, int screenHeight) {
    const RECT& r = strip.rect;
    std::vector<long> v(12, 0);
    switch (strip.edge) {
        case ABE_LEFT:
            v[0] = r.right;
            v[4] = r.top;
            v[5] = r.bottom - 1;
            break;
        case ABE_RIGHT:
            v[1] = std::max(screenWidth - r.left, 0);
            v[6] = r.top;
            v[7] = r.bottom - 1;
            break;
        case ABE_TOP:
            v[2] = r.bottom;
            v[8] = r.left;
            v[9] = r.right - 1;
            break;
        case ABE_BOTTOM:
            v[3] = std::max(screenHeight - r.top, 0);
            v[10] = r.left;
            v[11] = r.right - 1;
            break;
    }
    return v;
}

}  // namespace

X11Windows::TopLevel* X11Windows::find(HWND hwnd) {
    for (auto& top : windows_) {
        if (top->hwnd == hwnd) {
            return top.get();
        }
    }
    return nullptr;
}

HWND X11Windows::handleOf(Window xid) const {
    for (const auto& top : windows_) {
        if (top->xid == xid && xid != 0) {
            return top->hwnd;
        }
    }
    return nullptr;
}

Window X11Windows::xidOf(HWND hwnd) const {
    for (const auto& top : windows_) {
        if (top->hwnd == hwnd) {
            return top->xid;
        }
    }
    return 0;
}

X11Windows::TopLevel& X11Windows::remember(const TopLevelWindow& window) {
    TopLevel* top = find(window.handle);
    if (top == nullptr) {
        windows_.push_back(std::make_unique<TopLevel>());
        top = windows_.back().get();
        top->hwnd = window.handle;
    }
    top->owner = window.owner;
    top->rect = window.rect;
    top->className = window.className;
    top->title = window.title;
    top->style = window.style;
    top->exStyle = window.exStyle;
    return *top;
}

void X11Windows::changed(WindowChange change, const TopLevelWindow& window) {
    if (X11Display::lost()) {
        return;
    }
    if (change == WindowChange::Destroy) {
        destroy(window.handle);
        return;
    }
    TopLevel& top = remember(window);
    if (change == WindowChange::Create) {
        return;  // an X window comes with the first sight of it
    }
    if (top.xid != 0) {
        placeOnScreen(top);
        setTitle(top);
    }
    showOrHide(top);
    keepAbove(top);
    XFlush(display_.get());
}

Window X11Windows::ensureWindow(TopLevel& top) {
    if (top.xid != 0) {
        return top.xid;
    }
    Display* d = display_.get();
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // the layer's pixels, not a server fill, first
    attributes.bit_gravity = NorthWestGravity;
    attributes.event_mask = kEventMask;
    RECT root = screens_.toRoot(top.rect);
    top.xid = XCreateWindow(
        d, display_.root(), root.left, root.top, static_cast<unsigned>(widthOf(top.rect)),
        static_cast<unsigned>(heightOf(top.rect)), 0, display_.depth(), InputOutput,
        display_.visual(), CWBackPixmap | CWBitGravity | CWEventMask, &attributes);
    describe(top);
    inputMethod_.attach(top.xid);
    return top.xid;
}

// The title in both forms: WM_NAME in Latin-1 for older readers, _NET_WM_NAME in UTF-8, which
// window managers show.
void X11Windows::setTitle(const TopLevel& top) {
    Display* d = display_.get();
    XStoreName(d, top.xid, ansiToLatin1(top.title).c_str());
    // A window titled with its own class name, as the toolbar is, shows as the program.
    std::string shown = top.title.empty() || top.title == top.className
                            ? vorn::kernel::programClassName()
                            : top.title;
    std::string utf8 = ansiToUtf8(shown);
    XChangeProperty(d, top.xid, display_.atoms().netWmName, display_.atoms().utf8String, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(utf8.data()),
                    static_cast<int>(utf8.size()));
}

// What the window manager reads as it maps the window.
void X11Windows::describe(TopLevel& top) {
    Display* d = display_.get();
    const X11Atoms& a = display_.atoms();
    setTitle(top);
    std::string instance = vorn::kernel::programName();
    std::string programClass = vorn::kernel::programClassName();
    XClassHint classHint{instance.data(), programClass.data()};
    XSetClassHint(d, top.xid, &classHint);
    setClientMachine(d, top.xid);
    top.dock = top.strut.has_value();
    bool splash = !top.dock && isSplash(top.owner, top.style, top.exStyle, top.className);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = splash ? False : True;
    hints.initial_state = NormalState;
    XSetWMHints(d, top.xid, &hints);
    Atom protocols[] = {a.wmDeleteWindow};
    XSetWMProtocols(d, top.xid, protocols, 1);
    display_.setProperty(top.xid, a.netWmPid, XA_CARDINAL, {static_cast<long>(getpid())});
    display_.setProperty(top.xid, a.motifWmHints, a.motifWmHints, {kMotifDecorations, 0, 0, 0, 0});

    bool dialog = !top.dock && !splash && isDialog(top.owner, top.exStyle, top.className);
    Atom type = top.dock ? a.netWmWindowTypeDock
                : splash ? a.netWmWindowTypeSplash
                : dialog ? a.netWmWindowTypeDialog
                         : a.netWmWindowTypeNormal;
    display_.setProperty(top.xid, a.netWmWindowType, XA_ATOM, {static_cast<long>(type)});
    // A user time of 0 asks the window manager not to focus the window as it maps.
    if (splash) {
        display_.setProperty(top.xid, a.netWmUserTime, XA_CARDINAL, {0});
    } else {
        XDeleteProperty(d, top.xid, a.netWmUserTime);
    }
    if (dialog && top.owner != nullptr) {
        if (Window owner = xidOf(top.owner)) {
            XSetTransientForHint(d, top.xid, owner);
        }
    }
    std::vector<long> state;
    top.above = (top.exStyle & WS_EX_TOPMOST) != 0;
    if (top.above) state.push_back(static_cast<long>(a.netWmStateAbove));
    if (top.dock || (top.exStyle & WS_EX_TOOLWINDOW) != 0) {
        state.push_back(static_cast<long>(a.netWmStateSkipTaskbar));
        state.push_back(static_cast<long>(a.netWmStateSkipPager));
    }
    if (dialog && top.owner != nullptr) state.push_back(static_cast<long>(a.netWmStateModal));
    display_.setProperty(top.xid, a.netWmState, XA_ATOM, state);
    if (top.dock) {
        display_.setProperty(top.xid, a.netWmDesktop, XA_CARDINAL, {kAllDesktops});
    } else {
        XDeleteProperty(d, top.xid, a.netWmDesktop);
    }
    writeStruts(top);
    placeOnScreen(top);
}

void X11Windows::writeStruts(const TopLevel& top) {
    const X11Atoms& a = display_.atoms();
    if (!top.strut) {
        XDeleteProperty(display_.get(), top.xid, a.netWmStrutPartial);
        XDeleteProperty(display_.get(), top.xid, a.netWmStrut);
        return;
    }
    DockStrip strip{top.strut->edge, screens_.toRoot(top.strut->rect)};
    std::vector<long> partial = strutPartial(strip, display_.width(), display_.height());
    display_.setProperty(top.xid, a.netWmStrutPartial, XA_CARDINAL, partial);
    display_.setProperty(top.xid, a.netWmStrut, XA_CARDINAL,
                         std::vector<long>(partial.begin(), partial.begin() + 4));
}

// Position and size hints, so that the window manager puts the window exactly there.
void X11Windows::placeOnScreen(TopLevel& top) {
    Display* d = display_.get();
    int w = widthOf(top.rect);
    int h = heightOf(top.rect);
    RECT root = screens_.toRoot(top.rect);
    XSizeHints size{};
    size.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
    size.x = root.left;
    size.y = root.top;
    size.width = size.min_width = size.max_width = w;
    size.height = size.min_height = size.max_height = h;
    size.win_gravity = StaticGravity;
    XSetWMNormalHints(d, top.xid, &size);
    XMoveResizeWindow(d, top.xid, root.left, root.top, static_cast<unsigned>(w),
                      static_cast<unsigned>(h));
}

void X11Windows::showOrHide(TopLevel& top) {
    bool visible = (top.style & WS_VISIBLE) != 0;
    Display* d = display_.get();
    if (visible && !top.mapped) {
        ensureWindow(top);
        // The window manager reads type and state as it maps the window, and may not yet
        // manage it when a state request follows the map.
        describe(top);
        XMapWindow(d, top.xid);
        top.mapped = true;
    } else if (!visible && top.mapped) {
        XWithdrawWindow(d, top.xid, DefaultScreen(d));
        top.mapped = false;
    }
}

// Topmost windows stay above; the window manager is asked once the window is mapped.
void X11Windows::keepAbove(TopLevel& top) {
    bool above = (top.exStyle & WS_EX_TOPMOST) != 0;
    if (top.xid == 0 || above == top.above) {
        return;
    }
    top.above = above;
    const X11Atoms& a = display_.atoms();
    if (!top.mapped) {
        describe(top);
        return;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = top.xid;
    event.xclient.message_type = a.netWmState;
    event.xclient.format = 32;
    event.xclient.data.l[0] = above ? kStateAdd : kStateRemove;
    event.xclient.data.l[1] = static_cast<long>(a.netWmStateAbove);
    event.xclient.data.l[3] = kSourceApplication;
    XSendEvent(display_.get(), display_.root(), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

void X11Windows::setStrut(HWND hwnd, const std::optional<DockStrip>& strip) {
    if (X11Display::lost()) {
        return;
    }
    TopLevel* top = find(hwnd);
    if (top == nullptr) {
        if (!strip) return;
        windows_.push_back(std::make_unique<TopLevel>());
        top = windows_.back().get();
        top->hwnd = hwnd;
    }
    top->strut = strip;
    ensureWindow(*top);
    writeStruts(*top);
    // The window type counts only as the window is mapped: map it again as a dock.
    if (top->mapped && top->dock != top->strut.has_value()) {
        Display* d = display_.get();
        XWithdrawWindow(d, top->xid, DefaultScreen(d));
        describe(*top);
        XMapWindow(d, top->xid);
    }
    XFlush(display_.get());
}

void X11Windows::screenMoved() {
    if (X11Display::lost()) {
        return;
    }
    for (auto& top : windows_) {
        if (top->xid != 0) {
            placeOnScreen(*top);
        }
    }
    XFlush(display_.get());
}

void X11Windows::present(HWND hwnd, const PixelView& pixels, const RECT& dirty) {
    TopLevel* top = find(hwnd);
    if (X11Display::lost() || top == nullptr || pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    ensureWindow(*top);
    RECT area = dirty;
    if (!top->surface || top->surface->width() != pixels.width ||
        top->surface->height() != pixels.height) {
        top->surface = std::make_unique<X11Surface>(display_, pixels.width, pixels.height);
        area = RECT{0, 0, pixels.width, pixels.height};  // the new copy starts empty
    }
    top->surface->update(top->xid, pixels, area);
}

void X11Windows::expose(Window xid, const RECT& area) {
    for (auto& top : windows_) {
        if (top->xid == xid && top->surface) {
            top->surface->show(xid, area);
        }
    }
}

void X11Windows::destroy(HWND hwnd) {
    auto it = std::find_if(windows_.begin(), windows_.end(),
                           [hwnd](const auto& top) { return top->hwnd == hwnd; });
    if (it == windows_.end()) {
        return;
    }
    (*it)->surface.reset();
    if ((*it)->xid != 0) {
        inputMethod_.detach((*it)->xid);
        XDestroyWindow(display_.get(), (*it)->xid);
        XFlush(display_.get());
    }
    windows_.erase(it);
}

}  // namespace vorn::host
