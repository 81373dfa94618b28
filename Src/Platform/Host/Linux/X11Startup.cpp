/*
 * Announces program starts to the desktop and takes back those that fail. X11LaunchShell::start
 * has begin build an id and broadcast a "new:" message, hands the id to the child in its
 * environment, and calls cancel with the same id if the launch reports an error. Both messages go
 * out through send, which cuts them into client messages on the root window.
 */
#include "X11Startup.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../../Api/Kernel.h"

namespace vorn::host {

namespace {

// A message travels in client messages of 20 bytes, the first of one type, the rest of another.
constexpr size_t kChunk = 20;

// A value as the messages quote it: in double quotes, with '"' and '\' escaped.
std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Letters, digits, '.', '-' and '_' only, so that the id needs no quoting anywhere.
std::string idPart(const std::string& text) {
    // Works byte by byte: "my host" becomes "my_host", and a two-byte UTF-8 letter becomes two
    // underscores.
    std::string out;
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '.' || c == '-';
        out += plain ? c : '_';
    }
    return out;
}

std::string hostName() {
    char name[256] = {};
    // The byte held back stays zero, so a name cut to fit still ends in a NUL.
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    return name;
}

}  // namespace

Time X11Startup::serverTime(Window window) {
    Display* d = display_.get();
    // The mask must be selected before the property changes, or XWindowEvent below would wait for
    // an event that never comes.
    XSelectInput(d, window, PropertyChangeMask);
    Atom atom = XInternAtom(d, "_NET_STARTUP_INFO", False);
    // Appending zero bytes adds no data, yet the server still reports a PropertyNotify, which
    // carries its time.
    XChangeProperty(d, window, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(d, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

void X11Startup::send(const std::string& message) {
    Display* d = display_.get();
    Window root = display_.root();
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    // Each message has a window of its own, which lives until its last part is sent.
    Window sender = XCreateWindow(d, root, -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                                  CopyFromParent, CWOverrideRedirect, &attributes);
    Atom first = XInternAtom(d, "_NET_STARTUP_INFO_BEGIN", False);
    Atom more = XInternAtom(d, "_NET_STARTUP_INFO", False);
    // The text goes with its terminating NUL; the last part is padded with zeros.
    size_t length = message.size() + 1;
    // A message of 45 characters is 46 bytes with its NUL and goes as parts of 20, 20 and 6; one
    // of 40 characters needs a third part for the NUL alone.
    for (size_t at = 0; at < length; at += kChunk) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.display = d;
        // The same window in each part lets a reader join the parts of one message and keep them
        // apart from another's.
        event.xclient.window = sender;
        event.xclient.message_type = at == 0 ? first : more;
        event.xclient.format = 8;
        std::memcpy(event.xclient.data.b, message.c_str() + at, std::min(kChunk, length - at));
        XSendEvent(d, root, False, PropertyChangeMask, &event);
    }
    XDestroyWindow(d, sender);
    XFlush(d);
}

std::string X11Startup::begin(const StartupNotice& notice) {
    Display* d = display_.get();
    Window probe = XCreateWindow(d, display_.root(), -100, -100, 1, 1, 0, CopyFromParent, InputOnly,
                                 CopyFromParent, 0, nullptr);
    Time now = serverTime(probe);
    XDestroyWindow(d, probe);
    // The sequence number keeps ids apart when one program is started twice within the same server
    // millisecond.
    std::string id = "vornbar-" + std::to_string(getpid()) + "-" + idPart(hostName()) + "-" +
                     idPart(notice.bin) + "-" + std::to_string(++sequence_) + "_TIME" +
                     std::to_string(now);
    std::vector<long> current = display_.property(
        display_.root(), XInternAtom(d, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL);
    std::string message = "new: ID=" + quoted(id) + " NAME=" + quoted(notice.name) +
                          " SCREEN=" + std::to_string(DefaultScreen(d)) +
                          " BIN=" + quoted(notice.bin);
    if (!notice.icon.empty()) message += " ICON=" + quoted(notice.icon);
    message += " DESKTOP=" + std::to_string(current.empty() ? 0 : current.front()) +
               " TIMESTAMP=" + std::to_string(now);
    if (!notice.application.empty()) message += " APPLICATION_ID=" + quoted(notice.application);
    send(message);
    return id;
}

void X11Startup::cancel(const std::string& id) {
    send("remove: ID=" + quoted(id));
}

LaunchOutcome X11LaunchShell::start(const LaunchRequest& request) {
    if (!request.startup) return gioDesktopShell().start(request);
    std::string id = startup_.begin(*request.startup);
    LaunchRequest announced = request;
    // The id has to exist before the launch, since the child receives it in its environment; hence
    // the announcement comes first and is withdrawn on failure.
    announced.environment.push_back("DESKTOP_STARTUP_ID=" + id);
    LaunchOutcome outcome = gioDesktopShell().start(announced);
    if (outcome.error != ERROR_SUCCESS) startup_.cancel(id);
    return outcome;
}

}  // namespace vorn::host
