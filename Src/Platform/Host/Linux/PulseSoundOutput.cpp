// Playback of clips over the shared connection (PulseConnection): libpulse's thread asks for
// samples; play, on the window thread, only sets a stream up under the loop's lock. Nothing here
// calls into windows.
#include "PulseSoundOutput.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "PulseConnection.h"

namespace vorn::host {

struct PulseSoundOutput::Impl {
    explicit Impl(std::chrono::milliseconds timeout) : connection(timeout) {}
    ~Impl() {
        if (!connection.running()) return;
        PulseConnection::Lock lock(connection);
        dropStream();
    }

    PulseConnection connection;
    pa_stream* stream = nullptr;
    std::vector<std::int16_t> samples;  // of the clip in `stream`
    size_t sent = 0;                    // bytes of it written to the server

    // Everything below runs with the loop locked.

    bool connected() {
        if (connection.ready()) {
            return true;
        }
        dropStream();  // it belonged to the context that was lost
        return connection.connect();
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
        stream = pa_stream_new_with_proplist(connection.context(), "Vornbar sound", &sampleFormat,
                                             &map, properties);
        pa_proplist_free(properties);
        if (stream == nullptr) {
            return false;
        }
        // Whole frames only: the server takes nothing else.
        samples = clip.samples;
        samples.resize(samples.size() - samples.size() % sampleFormat.channels);
        sent = 0;
        pa_stream_set_state_callback(stream, &PulseConnection::signalOnStreamChange, &connection);
        pa_stream_set_write_callback(stream, &onWritable, this);
        if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr,
                                       nullptr) < 0) {
            dropStream();
            return false;
        }
        pa_stream* mine = stream;
        connection.waitUntil([mine] {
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

    // Callbacks, on the loop's thread with the loop locked.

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
    : impl_(std::make_unique<Impl>(timeout)) {}

PulseSoundOutput::~PulseSoundOutput() = default;

bool PulseSoundOutput::play(const SoundClip& clip) {
    if (!impl_->connection.running()) {
        return false;
    }
    PulseConnection::Lock lock(impl_->connection);
    if (!impl_->connected()) {
        return false;
    }
    impl_->dropStream();
    return clip.samples.empty() || impl_->start(clip);
}

}  // namespace vorn::host
