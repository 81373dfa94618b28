// What the compositor's events come to, queued as they are dispatched and handed to the layer's
// input sink when the host's wait ends: the listeners run inside libwayland's dispatch, which may
// happen in the middle of a present or a window change, where the layer must not be entered.
#pragma once

#include <deque>
#include <string>
#include <variant>

#include "../Desktop.h"
#include "../Host.h"

namespace vorn::host {

namespace waylandinput {

struct Mouse {
    MouseAction action;
    POINT at;
    MouseButton button = MouseButton::Left;
};
struct Wheel {
    POINT at;
    int delta;
};
struct Key {
    UINT virtualKey;
    bool down;
    std::u32string typed;  // what a key going down typed
};
struct Focus {
    HWND window;
    bool gained;
};
struct Close {
    HWND window;
};
// The outputs changed: the metrics, then the windows and the appbars are told.
struct Screen {};
// The compositor's arrangement of the others' zones changed for an appbar.
struct Strips {};

}  // namespace waylandinput

using WaylandInputEvent =
    std::variant<waylandinput::Mouse, waylandinput::Wheel, waylandinput::Key, waylandinput::Focus,
                 waylandinput::Close, waylandinput::Screen, waylandinput::Strips>;

class WaylandInputQueue {
public:
    void push(WaylandInputEvent event) { events_.push_back(event); }
    bool empty() const { return events_.empty(); }
    // Hands every queued event to the sink, in order. A focus lost by one of our windows and at
    // once gained by another is one move of the focus between our windows: only the gain is
    // told, as the activation it is.
    void deliver(InputSink& sink);

private:
    std::deque<WaylandInputEvent> events_;
};

}  // namespace vorn::host
