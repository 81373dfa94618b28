// Pictures that change on their own as time passes (the animation control's clips) are shown
// by the one thread that runs windows, at two doors of the layer: the message loop, which
// waits for the next due frame as for a timer, and every delivery of a message to a window,
// through which a program passes all the time while it starts up and runs no loop yet. A
// source only draws into its window's pixels and hands them to the host: it sends no message
// and calls no program code, so it can neither race the queue nor re-enter a window procedure.
#pragma once

#include <optional>
#include <vector>

#include "../Api/Types.h"

namespace vorn::user {

class FrameSource {
public:
    virtual ~FrameSource() = default;
    // The tick at which the next picture is due; nothing while none is to come.
    virtual std::optional<DWORD> nextFrameDue() const = 0;
    // Shows the picture due at now.
    virtual void showFrame(DWORD now) = 0;
};

class FrameClock {
public:
    void add(FrameSource* source);
    void remove(FrameSource* source);
    std::optional<DWORD> nextDue() const;
    // Shows what is due; a call from inside a source's own drawing does nothing.
    void run();

private:
    std::vector<FrameSource*> sources_;
    bool running_ = false;
};

FrameClock& frameClock();

// The earlier of two due times (either may be missing).
std::optional<DWORD> earlierDue(std::optional<DWORD> a, std::optional<DWORD> b);

}  // namespace vorn::user
