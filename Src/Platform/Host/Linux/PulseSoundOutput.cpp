// Playback with libpulse's threaded main loop: its thread runs the connection and asks for
// samples; play, on the window thread, only sets a stream up under the loop's lock. Nothing here
// calls into windows.
#include "PulseSoundOutput.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vorn::host {

struct PulseSoundOutput::Impl {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    pa_stream* stream = nullptr;
    std::vector<std::int16_t> samples;  // of the clip in `stream`
    size_t sent = 0;                    // bytes of it written to the server
    pa_usec_t timeoutUs = 0;
    bool timedOut = false;

    // Everything below runs with the loop locked.

    // Waits until done() or the timeout has passed; callbacks signal the loop.
    template <typename Done>
    bool waitUntil(Done done) {
        timedOut = false;
        pa_time_event* timer =
            pa_context_rttime_new(context, pa_rtclock_now() + timeoutUs, &onTimeout, this);
        if (timer == nullptr) {
            return done();  // without a timer a wait could last for ever
        }
        while (!done() && !timedOut) {
            pa_threaded_mainloop_wait(loop);
        }
        pa_threaded_mainloop_get_api(loop)->time_free(timer);
        return done();
    }

    bool connected() {
        if (context != nullptr && pa_context_get_state(context) == PA_CONTEXT_READY) {
            return true;
        }
        dropContext();
        context = pa_context_new(pa_threaded_mainloop_get_api(loop), "Vornbar");
        if (context == nullptr) {
            return false;
        }
        pa_context_set_state_callback(context, &onStateChange, this);
        // Never start a server of our own: no desktop server means no sound.
        if (pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            dropContext();
            return false;
        }
        waitUntil([this] {
            return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ||
                   pa_context_get_state(context) == PA_CONTEXT_READY;
        });
        if (pa_context_get_state(context) != PA_CONTEXT_READY) {
            dropContext();
            return false;
        }
        return true;
    }

    bool start(const SoundClip& clip) {
        pa_sample_spec sampleFormat{.format = PA_SAMPLE_S16NE,
                                    .rate = static_cast<std::uint32_t>(clip.sampleRate),
                                    .channels = static_cast<std::uint8_t>(clip.channels)};
        if (clip.channels < 1 || clip.channels > static_cast<int>(PA_CHANNELS_MAX) ||
            clip.sampleRate < 1 || !pa_sample_spec_valid(&sampleFormat)) {
            return false;
        }
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
        pa_channel_map map;
        pa_channel_map_init_extend(&map, sampleFormat.channels, PA_CHANNEL_MAP_DEFAULT);
        stream =
            pa_stream_new_with_proplist(context, "Vornbar sound", &sampleFormat, &map, properties);
        pa_proplist_free(properties);
        if (stream == nullptr) {
            return false;
        }
        // Whole frames only: the server takes nothing else.
        samples = clip.samples;
        samples.resize(samples.size() - samples.size() % sampleFormat.channels);
        sent = 0;
        pa_stream_set_state_callback(stream, &onStateChange, this);
        pa_stream_set_write_callback(stream, &onWritable, this);
        if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr,
                                       nullptr) < 0) {
            dropStream();
            return false;
        }
        pa_stream* mine = stream;
        waitUntil([mine] {
            pa_stream_state_t state = pa_stream_get_state(mine);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        });
        if (pa_stream_get_state(stream) != PA_STREAM_READY) {
            dropStream();
            return false;
        }
        return true;
    }

    void dropStream() {
        if (stream == nullptr) {
            return;
        }
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        if (pa_stream_get_state(stream) == PA_STREAM_READY ||
            pa_stream_get_state(stream) == PA_STREAM_CREATING) {
            pa_stream_disconnect(stream);
        }
        pa_stream_unref(stream);
        stream = nullptr;
        samples.clear();
    }

    void dropContext() {
        dropStream();
        if (context == nullptr) {
            return;
        }
        pa_context_set_state_callback(context, nullptr, nullptr);
        pa_context_disconnect(context);
        pa_context_unref(context);
        context = nullptr;
    }

    // Callbacks, on the loop's thread with the loop locked.

    static void onStateChange(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Impl*>(self)->loop, 0);
    }
    static void onStateChange(pa_stream*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Impl*>(self)->loop, 0);
    }
    static void onTimeout(pa_mainloop_api*, pa_time_event*, const timeval*, void* self) {
        auto* impl = static_cast<Impl*>(self);
        impl->timedOut = true;
        pa_threaded_mainloop_signal(impl->loop, 0);
    }

    static void onDrained(pa_stream* s, int, void* self) {
        // Played out: leave the server, unless a newer clip has taken the stream's place.
        if (static_cast<Impl*>(self)->stream == s) {
            pa_stream_disconnect(s);
        }
    }

    static void onWritable(pa_stream* s, size_t wanted, void* self) {
        auto* impl = static_cast<Impl*>(self);
        const size_t total = impl->samples.size() * sizeof(std::int16_t);
        const size_t frame = pa_frame_size(pa_stream_get_sample_spec(s));
        size_t count = std::min(wanted - wanted % frame, total - impl->sent);
        if (count > 0) {
            const auto* bytes = reinterpret_cast<const std::uint8_t*>(impl->samples.data());
            pa_stream_write(s, bytes + impl->sent, count, nullptr, 0, PA_SEEK_RELATIVE);
            impl->sent += count;
        }
        if (impl->sent == total) {
            // All sent: let the server play out the rest, even a clip shorter than its buffer.
            pa_stream_set_write_callback(s, nullptr, nullptr);
            pa_operation* drain = pa_stream_drain(s, &onDrained, self);
            if (drain != nullptr) {
                pa_operation_unref(drain);
            }
        }
    }
};

PulseSoundOutput::PulseSoundOutput(std::chrono::milliseconds timeout)
    : impl_(std::make_unique<Impl>()) {
    impl_->timeoutUs = static_cast<pa_usec_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(timeout).count());
    impl_->loop = pa_threaded_mainloop_new();
    if (impl_->loop != nullptr && pa_threaded_mainloop_start(impl_->loop) < 0) {
        pa_threaded_mainloop_free(impl_->loop);
        impl_->loop = nullptr;
    }
}

PulseSoundOutput::~PulseSoundOutput() {
    if (impl_->loop == nullptr) {
        return;
    }
    pa_threaded_mainloop_lock(impl_->loop);
    impl_->dropContext();
    pa_threaded_mainloop_unlock(impl_->loop);
    pa_threaded_mainloop_stop(impl_->loop);
    pa_threaded_mainloop_free(impl_->loop);
}

bool PulseSoundOutput::play(const SoundClip& clip) {
    if (impl_->loop == nullptr) {
        return false;
    }
    pa_threaded_mainloop_lock(impl_->loop);
    bool started = false;
    if (impl_->connected()) {
        impl_->dropStream();
        started = clip.samples.empty() || impl_->start(clip);
    }
    pa_threaded_mainloop_unlock(impl_->loop);
    return started;
}

}  // namespace vorn::host
