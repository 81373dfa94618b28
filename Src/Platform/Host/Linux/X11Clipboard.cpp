#include "X11Clipboard.h"

#include <poll.h>
#include <time.h>

#include <cstdint>
#include <vector>

#include "../../Kernel/CodePage.h"

namespace vorn::host {

namespace {

std::int64_t nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// STRING is Latin-1: a character beyond it becomes '?', a surrogate pair one '?'.
std::string latin1FromUtf8(const std::string& utf8) {
    std::u16string wide = vorn::kernel::utf8ToWide(utf8, false).value_or(u"");
    std::string latin1;
    latin1.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char16_t c = wide[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            ++i;
        }
        latin1 += c <= 0xFF ? static_cast<char>(c) : '?';
    }
    return latin1;
}

std::string utf8FromLatin1(const std::string& latin1) {
    std::u16string wide;
    wide.reserve(latin1.size());
    for (char c : latin1) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
    return vorn::kernel::wideToUtf8(wide, false).value_or("");
}

// The most one request may carry, in bytes, with room for its header.
std::size_t largestRequest(Display* d) {
    long units = XExtendedMaxRequestSize(d);
    if (units == 0) units = XMaxRequestSize(d);
    return static_cast<std::size_t>(units) * 4 - 64;
}

}  // namespace

X11Clipboard::X11Clipboard(X11Display& display) : display_(display) {
    Display* d = display_.get();
    window_ = XCreateSimpleWindow(d, display_.root(), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, window_, PropertyChangeMask);
    clipboard_ = XInternAtom(d, "CLIPBOARD", False);
    targets_ = XInternAtom(d, "TARGETS", False);
    textTarget_ = XInternAtom(d, "TEXT", False);
    timestamp_ = XInternAtom(d, "TIMESTAMP", False);
    incr_ = XInternAtom(d, "INCR", False);
    replyProperty_ = XInternAtom(d, "VORN_CLIPBOARD", False);
    timeProperty_ = XInternAtom(d, "VORN_TIME", False);
}

X11Clipboard::~X11Clipboard() {
    if (!X11Display::lost()) XDestroyWindow(display_.get(), window_);
}

template <typename Matches>
bool X11Clipboard::waitFor(int type, Matches matches, XEvent& out) {
    Display* d = display_.get();
    std::int64_t deadline = nowMs() + kWaitMs;
    for (;;) {
        // Takes only events of the type to our window, reading what the server has sent.
        while (XCheckTypedWindowEvent(d, window_, type, &out)) {
            if (matches(out)) return true;
        }
        std::int64_t left = deadline - nowMs();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(d), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(left));
    }
}

Time X11Clipboard::serverTime() {
    Display* d = display_.get();
    // An empty append changes nothing but tells the time in its PropertyNotify.
    XChangeProperty(d, window_, timeProperty_, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    bool told = waitFor(
        PropertyNotify, [this](const XEvent& e) { return e.xproperty.atom == timeProperty_; },
        event);
    return told ? event.xproperty.time : CurrentTime;
}

void X11Clipboard::set(std::optional<std::string> utf8) {
    Display* d = display_.get();
    text_ = std::move(utf8);
    ownedSince_ = serverTime();
    XSetSelectionOwner(d, clipboard_, window_, ownedSince_);
    owned_ = XGetSelectionOwner(d, clipboard_) == window_;
}

bool X11Clipboard::owned() {
    if (owned_ && XGetSelectionOwner(display_.get(), clipboard_) != window_) {
        owned_ = false;
        text_.reset();
    }
    return owned_;
}

std::optional<std::string> X11Clipboard::text() {
    if (owned()) return text_;
    if (XGetSelectionOwner(display_.get(), clipboard_) == None) return std::nullopt;
    if (std::optional<std::string> utf8 = convert(display_.atoms().utf8String)) return utf8;
    // An owner of old may know Latin-1 only.
    if (std::optional<std::string> latin1 = convert(XA_STRING)) return utf8FromLatin1(*latin1);
    return std::nullopt;
}

std::optional<std::string> X11Clipboard::convert(Atom target) {
    Display* d = display_.get();
    XDeleteProperty(d, window_, replyProperty_);
    XConvertSelection(d, clipboard_, target, replyProperty_, window_, CurrentTime);
    XEvent event;
    bool answered = waitFor(
        SelectionNotify,
        [this, target](const XEvent& e) {
            return e.xselection.selection == clipboard_ && e.xselection.target == target;
        },
        event);
    if (!answered || event.xselection.property == None) return std::nullopt;
    std::optional<std::string> text = readReply(target);
    XDeleteProperty(d, window_, replyProperty_);
    return text;
}

// The owner's answer, whole: one read of the size, one of the bytes.
std::optional<std::string> X11Clipboard::readReply(Atom type) {
    Display* d = display_.get();
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long size = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, window_, replyProperty_, 0, 0, False, AnyPropertyType, &actualType,
                           &format, &count, &size, &data) != Success) {
        return std::nullopt;
    }
    if (data != nullptr) XFree(data);
    // FIXME: a text too large for one property comes in pieces (INCR); it is refused.
    if (actualType != type || format != 8 || size > kLargestText) return std::nullopt;
    unsigned long remaining = 0;
    data = nullptr;
    if (XGetWindowProperty(d, window_, replyProperty_, 0, static_cast<long>((size + 3) / 4), False,
                           type, &actualType, &format, &count, &remaining, &data) != Success) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (data != nullptr && actualType == type && format == 8 && remaining == 0) {
        text = std::string(reinterpret_cast<const char*>(data), count);
    }
    if (data != nullptr) XFree(data);
    return text;
}

void X11Clipboard::handle(const XEvent& event) {
    switch (event.type) {
        case SelectionRequest: answer(event.xselectionrequest); break;
        case SelectionClear:
            // Another client took it; a clear from before we took it again changes nothing.
            if (event.xselectionclear.selection == clipboard_) owned();
            break;
        case SelectionNotify:
            // The answer to a request we stopped waiting for.
            if (event.xselection.requestor == window_ && event.xselection.property != None) {
                XDeleteProperty(display_.get(), window_, event.xselection.property);
            }
            break;
        default: break;
    }
}

void X11Clipboard::answer(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = request.display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    // A request from before we took the selection is for its former owner.
    bool current =
        request.time == CurrentTime || ownedSince_ == CurrentTime || request.time >= ownedSince_;
    // Clients of old name no property: the target is the property then.
    Atom property = request.property != None ? request.property : request.target;
    if (owned_ && current && request.selection == clipboard_ && request.owner == window_ &&
        store(request.requestor, property, request.target)) {
        reply.property = property;
    }
    XSendEvent(display_.get(), request.requestor, False, NoEventMask,
               reinterpret_cast<XEvent*>(&reply));
}

// Writes what the target asks for into the requestor's property; false to refuse it.
bool X11Clipboard::store(Window requestor, Atom property, Atom target) {
    Display* d = display_.get();
    Atom utf8String = display_.atoms().utf8String;
    if (target == targets_) {
        std::vector<long> targets = {static_cast<long>(targets_), static_cast<long>(timestamp_)};
        if (text_) {
            for (Atom text : {utf8String, static_cast<Atom>(XA_STRING), textTarget_}) {
                targets.push_back(static_cast<long>(text));
            }
        }
        XChangeProperty(d, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets.data()),
                        static_cast<int>(targets.size()));
        return true;
    }
    if (target == timestamp_) {
        long time = static_cast<long>(ownedSince_);
        XChangeProperty(d, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    if (!text_) return false;
    std::string bytes;
    Atom type = None;
    if (target == utf8String || target == textTarget_) {
        // TEXT lets the owner choose its encoding.
        bytes = *text_;
        type = utf8String;
    } else if (target == XA_STRING) {
        bytes = latin1FromUtf8(*text_);
        type = XA_STRING;
    } else {
        return false;
    }
    // FIXME: a text too long for one request would have to go in pieces (INCR); it is refused.
    if (bytes.size() > largestRequest(d)) return false;
    XChangeProperty(d, requestor, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<int>(bytes.size()));
    return true;
}

}  // namespace vorn::host
