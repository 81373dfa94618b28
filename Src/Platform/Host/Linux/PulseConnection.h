// A connection to the desktop's sound server through libpulse's threaded main loop, shared by
// every kind of output: short clips (PulseSoundOutput) and the CD drive's stream (PulsePcmStream).
// The loop's thread runs the connection and the streams' callbacks; users lock the loop for
// every call into libpulse and wait on it for what the callbacks signal.
#pragma once

#include <pulse/pulseaudio.h>

#include <chrono>

namespace vorn::host {

class PulseConnection {
public:
    explicit PulseConnection(std::chrono::milliseconds timeout);
    // Drops the context and stops the loop; the users' streams must be gone by then.
    ~PulseConnection();
    PulseConnection(const PulseConnection&) = delete;
    PulseConnection& operator=(const PulseConnection&) = delete;

    // False when the loop's thread could not start: nothing can be heard.
    bool running() const { return loop_ != nullptr; }

    void lock() { pa_threaded_mainloop_lock(loop_); }
    void unlock() { pa_threaded_mainloop_unlock(loop_); }
    class Lock {
    public:
        explicit Lock(PulseConnection& connection) : connection_(connection) { connection_.lock(); }
        ~Lock() { connection_.unlock(); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        PulseConnection& connection_;
    };

    // Everything below runs with the loop locked.

    // Whether the context is connected and ready now.
    bool ready() const;
    // Connects again (a lost context is dropped first: its streams must be gone) and waits up to
    // the timeout; false when no server answers.
    bool connect();
    pa_context* context() const { return context_; }
    pa_threaded_mainloop* loop() const { return loop_; }
    // Wakes every thread waiting on the loop.
    void signal() { pa_threaded_mainloop_signal(loop_, 0); }
    // Waits on the loop until the callback it was given says so.
    void wait() { pa_threaded_mainloop_wait(loop_); }

    // Waits until done() or the timeout has passed; the callbacks signal the loop.
    template <typename Done>
    bool waitUntil(Done done) {
        timedOut_ = false;
        pa_time_event* timer = startTimer();
        if (timer == nullptr) {
            return done();  // without a timer a wait could last for ever
        }
        while (!done() && !timedOut_) {
            wait();
        }
        pa_threaded_mainloop_get_api(loop_)->time_free(timer);
        return done();
    }

    void dropContext();

    // A stream's state changed: wake whoever waits for it.
    static void signalOnStreamChange(pa_stream*, void* connection) {
        static_cast<PulseConnection*>(connection)->signal();
    }

private:
    pa_time_event* startTimer();
    static void onStateChange(pa_context*, void* self);
    static void onTimeout(pa_mainloop_api*, pa_time_event*, const timeval*, void* self);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_usec_t timeoutUs_ = 0;
    bool timedOut_ = false;
};

}  // namespace vorn::host
