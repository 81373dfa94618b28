/*
 * Offers our text as the seat's selection and fetches the text that others put there. For a copy,
 * set() stores the text, creates a source and announces it; from then on send() answers each
 * request out of text_ until cancelled() or dropSource() clears source_. For a paste, dataOffer()
 * collects an offer, offered() its types, and selection() picks it as the one to read or destroys
 * it; text() then has it written into a pipe. The callbacks run while the connection's events are
 * dispatched, so selection_ is as recent as the last dispatch. Both pipe transfers block the
 * caller, within kWaitMs.
 */
#include "WaylandClipboard.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>

#include "DesktopHost.h"

namespace vorn::host {

namespace {

// The types text goes by, the most precise first.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain"};

// The most precise of our text types that an offer has; nullptr when it has none.
const char* textTypeOf(const std::vector<std::string>& types) {
    // Our order decides, not the offer's: types {"text/plain", "UTF8_STRING"} give "UTF8_STRING".
    // The result points at a constant, so it outlives the offer's own strings.
    for (const char* type : kTextTypes) {
        if (std::find(types.begin(), types.end(), type) != types.end()) return type;
    }
    return nullptr;
}

// Writes text to fd, which the reader owns, for at most kWaitMs: a reader that stops reading or
// goes away ends it, without the signal a closed pipe raises ending the process.
void writeAll(int fd, const std::string& text) {
    // SIGPIPE is blocked for this thread alone. A write to a closed pipe then fails with EPIPE and
    // leaves the signal pending.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    // Without O_NONBLOCK a write larger than the room in the pipe would sleep past the deadline;
    // now it takes what fits and the loop polls again.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    DWORD until = monotonicTickCount() + WaylandClipboard::kWaitMs;
    bool broken = false;
    for (std::size_t at = 0; at < text.size();) {
        // The signed difference survives the tick count's wrap: started at 0xFFFFFF9C, until is
        // 900 and left is still 1000.
        auto left = static_cast<std::int32_t>(until - monotonicTickCount());
        pollfd p{fd, POLLOUT, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) break;
        ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        broken = n < 0 && errno == EPIPE;
        if (n <= 0) break;
        at += static_cast<std::size_t>(n);
    }
    // The pending signal must be taken before the old mask returns, or it would be delivered at
    // that moment.
    if (broken) {
        timespec none{};
        sigtimedwait(&pipeSignal, nullptr, &none);  // the one the write raised
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

// Reads fd to its end within kWaitMs; nothing when it takes longer or sends too much.
std::optional<std::string> readAll(int fd, WaylandDisplay& display) {
    std::string text;
    // One deadline for the whole text, not for each read, so a source that trickles bytes cannot
    // hold the caller longer.
    DWORD until = monotonicTickCount() + WaylandClipboard::kWaitMs;
    char buffer[4096];
    for (;;) {
        // The receive request may still be in our send buffer, and the source writes nothing until
        // it has gone out.
        display.flush();
        auto left = static_cast<std::int32_t>(until - monotonicTickCount());
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, left) <= 0) return std::nullopt;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buffer, static_cast<std::size_t>(n));
        // Checked after the append: exactly 1048576 bytes pass, one more gives nothing, and the
        // string never outgrows the limit by more than one buffer.
        if (text.size() > WaylandClipboard::kLargestText) return std::nullopt;
    }
}

}  // namespace

WaylandClipboard::WaylandClipboard(WaylandDisplay& display, WaylandSeat& seat)
    : display_(display), seat_(seat) {
    const WaylandGlobals& g = display_.globals();
    // device_ stays null then: set() does nothing and text() finds no selection.
    if (g.dataDevices == nullptr || g.seat == nullptr) return;
    device_ = wl_data_device_manager_get_data_device(g.dataDevices, g.seat);
    static const wl_data_device_listener listener = {
        .data_offer = dataOffer,
        .enter = [](void*, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t,
                    wl_data_offer*) {},
        .leave = [](void*, wl_data_device*) {},
        .motion = [](void*, wl_data_device*, std::uint32_t, wl_fixed_t, wl_fixed_t) {},
        .drop = [](void*, wl_data_device*) {},
        .selection = selection,
    };
    wl_data_device_add_listener(device_, &listener, this);
}

WaylandClipboard::~WaylandClipboard() {
    // On a broken connection no request may be made, so the proxies are left as they are.
    if (display_.lost()) return;
    dropSource();
    for (Offer& o : offers_) wl_data_offer_destroy(o.offer);
    if (selection_ != nullptr) wl_data_offer_destroy(selection_);
    if (device_ != nullptr) wl_data_device_release(device_);
}

WaylandClipboard::Offer* WaylandClipboard::find(wl_data_offer* offer) {
    for (Offer& o : offers_) {
        if (o.offer == offer) return &o;
    }
    return nullptr;
}

void WaylandClipboard::dataOffer(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* self = static_cast<WaylandClipboard*>(data);
    // The entry and the listener must both be in place before this handler returns, since the
    // offer's types follow as events of their own.
    self->offers_.push_back({offer, {}});
    static const wl_data_offer_listener listener = {
        .offer = offered,
        .source_actions = [](void*, wl_data_offer*, std::uint32_t) {},
        .action = [](void*, wl_data_offer*, std::uint32_t) {},
    };
    wl_data_offer_add_listener(offer, &listener, self);
}

void WaylandClipboard::offered(void* data, wl_data_offer* offer, const char* type) {
    auto* self = static_cast<WaylandClipboard*>(data);
    if (Offer* o = self->find(offer)) o->types.emplace_back(type);
}

void WaylandClipboard::selection(void* data, wl_data_device*, wl_data_offer* offer) {
    auto* self = static_cast<WaylandClipboard*>(data);
    if (self->selection_ != nullptr) wl_data_offer_destroy(self->selection_);
    self->selection_ = nullptr;
    // Only an offer of text is kept; the others are dropped at once.
    Offer* o = self->find(offer);
    // The type is chosen before the erase below, which frees the entry o points to.
    const char* type = o != nullptr ? textTypeOf(o->types) : nullptr;
    // Empties the list: offers that never became the selection, such as those of a drag, are
    // destroyed here, while the new one lives on outside it.
    std::erase_if(self->offers_, [&](const Offer& each) {
        if (each.offer != offer) wl_data_offer_destroy(each.offer);
        return true;
    });
    if (offer == nullptr) return;
    if (type != nullptr) {
        self->selection_ = offer;
        self->selectionType_ = type;
    } else {
        wl_data_offer_destroy(offer);
    }
}

void WaylandClipboard::send(void* data, wl_data_source*, const char*, std::int32_t fd) {
    auto* self = static_cast<WaylandClipboard*>(data);
    // The same UTF-8 bytes serve each of the types. This runs inside event dispatch, so a slow
    // reader holds up the other events.
    writeAll(fd, self->text_);
    close(fd);
}

void WaylandClipboard::cancelled(void* data, wl_data_source* source) {
    auto* self = static_cast<WaylandClipboard*>(data);
    // The comparison keeps a newer source_ from being forgotten when an older one is cancelled.
    if (source == self->source_) self->source_ = nullptr;
    wl_data_source_destroy(source);
}

void WaylandClipboard::dropSource() {
    if (source_ != nullptr) wl_data_source_destroy(source_);
    source_ = nullptr;
}

void WaylandClipboard::set(std::optional<std::string> utf8) {
    if (device_ == nullptr || display_.lost()) return;
    dropSource();
    if (!utf8) {
        // A null source empties the selection. The serial ties the request to the user's input, as
        // the protocol asks.
        wl_data_device_set_selection(device_, nullptr, seat_.lastSerial());
        display_.flush();
        return;
    }
    // Stored before the source is announced, so a send() finds the new text.
    text_ = std::move(*utf8);
    source_ = wl_data_device_manager_create_data_source(display_.globals().dataDevices);
    static const wl_data_source_listener listener = {
        .target = [](void*, wl_data_source*, const char*) {},
        .send = send,
        .cancelled = cancelled,
        .dnd_drop_performed = [](void*, wl_data_source*) {},
        .dnd_finished = [](void*, wl_data_source*) {},
        .action = [](void*, wl_data_source*, std::uint32_t) {},
    };
    wl_data_source_add_listener(source_, &listener, this);
    // The types must be offered before the source becomes the selection.
    for (const char* type : kTextTypes) wl_data_source_offer(source_, type);
    wl_data_device_set_selection(device_, source_, seat_.lastSerial());
    display_.flush();
}

std::optional<std::string> WaylandClipboard::text() {
    // Our own text is returned directly: through a pipe we would wait for our own send(), which
    // cannot run because readAll() dispatches no events.
    if (source_ != nullptr) return text_;
    if (selection_ == nullptr || display_.lost()) return std::nullopt;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return std::nullopt;
    wl_data_offer_receive(selection_, selectionType_, fds[1]);
    // libwayland keeps a duplicate for the request. Were our write end left open, the read would
    // never come to its end.
    close(fds[1]);
    std::optional<std::string> text = readAll(fds[0], display_);
    close(fds[0]);
    return text;
}

}  // namespace vorn::host
