/*
 * Brings up a libpulse main loop on its own thread and keeps at most one context on it, replaced
 * by connect once it is no longer ready. The two callbacks do no work themselves: they signal the
 * loop, and the thread sleeping in waitUntil tests its condition again. A timeout is just one more
 * such wake-up, told apart by timedOut_.
 */
#include "PulseConnection.h"

#include <pulse/rtclock.h>

namespace vorn::host {

PulseConnection::PulseConnection(std::chrono::milliseconds timeout) {
    timeoutUs_ = static_cast<pa_usec_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(timeout).count());
    loop_ = pa_threaded_mainloop_new();
    if (loop_ != nullptr && pa_threaded_mainloop_start(loop_) < 0) {
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
    }
}

PulseConnection::~PulseConnection() {
    if (loop_ == nullptr) {
        return;
    }
    // The context is let go under the lock while the loop still runs. The lock must be released
    // before the stop, which joins a thread that needs it.
    lock();
    dropContext();
    unlock();
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool PulseConnection::ready() const {
    return context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseConnection::connect() {
    if (ready()) {
        return true;
    }
    dropContext();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Vornbar");
    if (context_ == nullptr) {
        return false;
    }
    pa_context_set_state_callback(context_, &onStateChange, this);
    // Never start a server of our own: no desktop server means no sound.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        dropContext();
        return false;
    }
    // Failure and timeout end this wait as well as success, so the state is tested again below.
    waitUntil([this] {
        return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) ||
               pa_context_get_state(context_) == PA_CONTEXT_READY;
    });
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
        dropContext();
        return false;
    }
    return true;
}

void PulseConnection::dropContext() {
    if (context_ == nullptr) {
        return;
    }
    // Disconnecting changes the state, so the callback is removed first.
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

pa_time_event* PulseConnection::startTimer() {
    if (context_ == nullptr) {
        return nullptr;
    }
    // The timer takes an absolute time: a 500 ms timeout fires at now + 500000 µs.
    return pa_context_rttime_new(context_, pa_rtclock_now() + timeoutUs_, &onTimeout, this);
}

void PulseConnection::onStateChange(pa_context*, void* self) {
    static_cast<PulseConnection*>(self)->signal();
}

void PulseConnection::onTimeout(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
    auto* connection = static_cast<PulseConnection*>(self);
    connection->timedOut_ = true;
    connection->signal();
}

}  // namespace vorn::host
