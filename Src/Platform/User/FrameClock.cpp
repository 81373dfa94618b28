/*
 * Keeps the list of frame sources and draws those that are due. nextDue gives the earliest time
 * that any source wants, and run then shows each source whose time has come. The clock does not
 * own its sources; each must be removed before it is destroyed.
 */
#include "FrameClock.h"

#include <algorithm>

#include "../Host/Host.h"

namespace vorn::user {

void FrameClock::add(FrameSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) {
        sources_.push_back(source);
    }
}

void FrameClock::remove(FrameSource* source) {
    std::erase(sources_, source);
}

std::optional<DWORD> FrameClock::nextDue() const {
    std::optional<DWORD> due;
    for (const FrameSource* source : sources_) due = earlierDue(due, source->nextFrameDue());
    return due;
}

void FrameClock::run() {
    // A showFrame that leads back here returns at once instead of starting a nested pass.
    if (sources_.empty() || running_) return;
    running_ = true;
    DWORD now = host::current().tickCount();
    // A source may go while another draws (its window destroyed): walk a copy, and show only
    // the ones still here.
    for (FrameSource* source : std::vector<FrameSource*>(sources_)) {
        if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) continue;
        std::optional<DWORD> due = source->nextFrameDue();
        if (due && !host::tickBefore(now, *due)) source->showFrame(now);
    }
    running_ = false;
}

FrameClock& frameClock() {
    static FrameClock clock;
    return clock;
}

// No value means nothing is due, so the other one wins.
std::optional<DWORD> earlierDue(std::optional<DWORD> a, std::optional<DWORD> b) {
    if (!a) return b;
    if (!b) return a;
    return host::tickBefore(*b, *a) ? b : a;
}

}  // namespace vorn::user
