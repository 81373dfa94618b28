// The desktop's clipboard on X: the CLIPBOARD selection. While the program's text is on it we
// own the selection through a hidden window of ours and answer other clients' requests for it;
// when another client owns it, a paste asks that client for its text and waits for the answer
// a bounded time, leaving every other event queued for the event loop.
// FIXME: our text goes with the process; it is not handed to a clipboard manager
// (SAVE_TARGETS) as the process ends.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <optional>
#include <string>

#include "X11Display.h"

namespace vorn::host {

class X11Clipboard {
public:
    explicit X11Clipboard(X11Display& display);
    ~X11Clipboard();
    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    // Takes the selection for the program's text (UTF-8, LF line ends), or for nothing: the
    // clipboard is then empty for every client.
    void set(std::optional<std::string> utf8);
    // The text on the clipboard: ours, or what its owner hands over within kWaitMs; nullopt
    // when there is none, the owner offers no text, does not answer, or offers too much.
    std::optional<std::string> text();
    // Whether we still own the selection.
    bool owned();

    // SelectionRequest, SelectionClear and SelectionNotify, from the event loop.
    void handle(const XEvent& event);

    Window window() const { return window_; }

    static constexpr int kWaitMs = 1000;
    static constexpr std::size_t kLargestText = std::size_t{1} << 20;

private:
    // The server's time now, for taking the selection as ICCCM asks; CurrentTime when the
    // server does not answer in time.
    Time serverTime();
    // Waits up to kWaitMs for an event of that type to our window that matches; others stay
    // queued.
    template <typename Matches>
    bool waitFor(int type, Matches matches, XEvent& out);
    std::optional<std::string> convert(Atom target);
    std::optional<std::string> readReply(Atom type);
    void answer(const XSelectionRequestEvent& request);
    bool store(Window requestor, Atom property, Atom target);

    X11Display& display_;
    Window window_ = None;
    Atom clipboard_;
    Atom targets_;
    Atom textTarget_;
    Atom timestamp_;
    Atom incr_;
    Atom replyProperty_;  // where other clients put what we ask for
    Atom timeProperty_;   // changed to learn the server's time
    bool owned_ = false;
    Time ownedSince_ = CurrentTime;
    std::optional<std::string> text_;
};

}  // namespace vorn::host
