/*
 * Hands queued events on in the order they came, choosing the receiver by the event's type. Most
 * become a call on the sink; a change of strips goes to the desktop's listeners instead.
 */
#include "WaylandInput.h"

namespace vorn::host {

namespace {

struct Deliver {
    InputSink& sink;

    void operator()(const waylandinput::Mouse& e) { sink.mouse(e.action, e.at, e.button); }
    void operator()(const waylandinput::Wheel& e) { sink.wheel(e.at, e.delta); }
    void operator()(const waylandinput::Key& e) { sink.key(e.virtualKey, e.down, e.typed); }
    void operator()(const waylandinput::Focus& e) { sink.focus(e.window, e.gained); }
    void operator()(const waylandinput::Close& e) { sink.closeRequested(e.window); }
    void operator()(const waylandinput::Screen&) { screenChanged(sink); }
    void operator()(const waylandinput::Strips&) { notifyDesktopChanged(DesktopChange::Strips); }
};

bool isFocus(const WaylandInputEvent& event, bool gained) {
    const auto* focus = std::get_if<waylandinput::Focus>(&event);
    return focus != nullptr && focus->gained == gained;
}

}  // namespace

void WaylandInputQueue::deliver(InputSink& sink) {
    // The sink may make the layer wait again (a modal loop): take each event off first.
    while (!events_.empty()) {
        WaylandInputEvent event = events_.front();
        events_.pop_front();
        // A loss followed directly by a gain is dropped, so a move from window A to B reaches the
        // sink as B's gain alone. With another event between them, or with the gain not yet
        // queued, the loss is delivered.
        if (isFocus(event, false) && !events_.empty() && isFocus(events_.front(), true)) {
            continue;
        }
        std::visit(Deliver{sink}, event);
    }
}

}  // namespace vorn::host
