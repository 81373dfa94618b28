/*
 * Feeds 16-bit CD samples to one playback stream and works out how much of them has been heard.
 * start opens the stream, write blocks until the server has room, and drain waits for the rest to
 * play. These waits give up the loop's lock while they sleep, so libpulse's callbacks and
 * interrupt can get in to wake them. After each wake-up the loops check the interrupt flag and the
 * stream's state again. An interrupt stays in force until clearInterrupt, so write returns 0 and
 * drain gives up until then.
 */
#include "PulsePcmStream.h"

#include <pulse/pulseaudio.h>

#include <algorithm>

#include "PulseConnection.h"

namespace vorn::host {

namespace {

// What the server keeps ahead of the speakers: enough to ride out a slow read of the disc.
constexpr pa_usec_t kBufferUs = 250 * 1000;

// Scales 0..0xFFFF to libpulse's 0..PA_VOLUME_NORM: 0 is silence, 0xFFFF is exactly the
// unattenuated level, and 0x8000 comes to 32768 of 65536.
pa_cvolume volumeOf(std::uint16_t left, std::uint16_t right) {
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    volume.channels = kCdChannels;
    volume.values[0] = static_cast<pa_volume_t>(std::uint64_t{left} * PA_VOLUME_NORM / 0xFFFF);
    volume.values[1] = static_cast<pa_volume_t>(std::uint64_t{right} * PA_VOLUME_NORM / 0xFFFF);
    return volume;
}

}  // namespace

struct PulsePcmStream::Impl {
    explicit Impl(std::chrono::milliseconds timeout) : connection(timeout) {}
    // The body runs before the members are destroyed, so the stream is gone and the lock released
    // by the time the connection tears down its context and loop.
    ~Impl() {
        if (!connection.running()) return;
        PulseConnection::Lock lock(connection);
        drop();
    }

    PulseConnection connection;
    pa_stream* stream = nullptr;
    std::uint64_t written = 0;  // frames since start
    bool drained = false;

    // With the loop locked.

    bool good() const {
        return stream != nullptr && pa_stream_get_state(stream) == PA_STREAM_READY;
    }

    // Callbacks are removed before the disconnect so that none reaches this object through a
    // stream being given up. Calling it without a stream does nothing, which lets open, stop and
    // the destructor use it freely.
    void drop() {
        if (stream == nullptr) return;
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
    }

    bool open(std::uint16_t left, std::uint16_t right) {
        // The old stream has to go first, as connect may drop the context it belongs to.
        drop();
        if (!connection.ready() && !connection.connect()) return false;
        pa_sample_spec format{.format = PA_SAMPLE_S16NE,
                              .rate = static_cast<std::uint32_t>(kCdSampleRate),
                              .channels = static_cast<std::uint8_t>(kCdChannels)};
        pa_proplist* properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "music");
        stream = pa_stream_new_with_proplist(connection.context(), "Vornbar CD", &format, nullptr,
                                             properties);
        pa_proplist_free(properties);
        if (stream == nullptr) return false;
        pa_stream_set_state_callback(stream, &PulseConnection::signalOnStreamChange, &connection);
        pa_stream_set_write_callback(stream, &onWritable, this);
        // Only the target fill is chosen here; -1 leaves a field to the server. At 44100 Hz
        // stereo, 250 ms is 11025 frames or 44100 bytes.
        pa_buffer_attr buffer{
            .maxlength = static_cast<std::uint32_t>(-1),
            .tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kBufferUs, &format)),
            .prebuf = static_cast<std::uint32_t>(-1),
            .minreq = static_cast<std::uint32_t>(-1),
            .fragsize = static_cast<std::uint32_t>(-1)};
        pa_cvolume volume = volumeOf(left, right);
        // The timing flags keep latency figures coming and interpolate between them, so heard can
        // ask without a round trip to the server. PA_STREAM_ADJUST_LATENCY makes the target cover
        // the device's share of the delay too.
        auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        // The volume goes along with the connect, so the first samples already play at the right
        // loudness.
        if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, &volume, nullptr) < 0) {
            drop();
            return false;
        }
        pa_stream* mine = stream;
        connection.waitUntil([mine] {
            pa_stream_state_t state = pa_stream_get_state(mine);
            return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
        });
        // After a timeout the stream may still be connecting; it is dropped then, as after a
        // refusal.
        if (!good()) {
            drop();
            return false;
        }
        written = 0;
        return true;
    }

    static void onWritable(pa_stream*, size_t, void* self) {
        static_cast<Impl*>(self)->connection.signal();
    }
    static void onDrained(pa_stream*, int, void* self) {
        auto* impl = static_cast<Impl*>(self);
        impl->drained = true;
        impl->connection.signal();
    }
};

PulsePcmStream::PulsePcmStream(std::chrono::milliseconds timeout)
    : impl_(std::make_unique<Impl>(timeout)) {}

PulsePcmStream::~PulsePcmStream() = default;

bool PulsePcmStream::start(std::uint16_t left, std::uint16_t right) {
    if (!impl_->connection.running()) return false;
    PulseConnection::Lock lock(impl_->connection);
    return impl_->open(left, right);
}

// Both count and the result are in samples, not frames, and count should be a multiple of
// kCdChannels. A result below count means an interrupt, a lost stream or a failed write; what was
// sent before that stays queued.
std::size_t PulsePcmStream::write(const std::int16_t* samples, std::size_t count) {
    PulseConnection::Lock lock(impl_->connection);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(samples);
    std::size_t total = count * sizeof(std::int16_t);
    std::size_t sent = 0;
    while (sent < total) {
        if (interrupted_ || !impl_->good()) break;
        std::size_t room = pa_stream_writable_size(impl_->stream);
        if (room == static_cast<std::size_t>(-1)) break;
        // Only whole frames are sent: with 4-byte stereo frames, room for 4098 bytes becomes 4096,
        // and room for 3 becomes 0, which means waiting.
        room -= room % (kCdChannels * sizeof(std::int16_t));
        if (room == 0) {
            impl_->connection.wait();  // the write callback or interrupt wakes us
            continue;
        }
        std::size_t chunk = std::min(room, total - sent);
        if (pa_stream_write(impl_->stream, bytes + sent, chunk, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
            break;
        }
        sent += chunk;
        impl_->written += chunk / (kCdChannels * sizeof(std::int16_t));
    }
    return sent / sizeof(std::int16_t);
}

bool PulsePcmStream::broken() {
    PulseConnection::Lock lock(impl_->connection);
    return !impl_->good();
}

bool PulsePcmStream::drain() {
    PulseConnection::Lock lock(impl_->connection);
    if (!impl_->good()) return false;
    // Cleared before the request, so an earlier drain's result can't end this wait.
    impl_->drained = false;
    pa_operation* operation = pa_stream_drain(impl_->stream, &Impl::onDrained, impl_.get());
    if (operation == nullptr) return false;
    while (!impl_->drained && !interrupted_ && impl_->good()) impl_->connection.wait();
    // Cancelling keeps an abandoned drain from calling onDrained later and setting the flag during
    // a following one.
    if (!impl_->drained) pa_operation_cancel(operation);
    pa_operation_unref(operation);
    return impl_->drained;
}

// Frames written less those still on their way to the speakers. With 44100 frames written and a
// latency of 250000 µs, 11025 are pending and 33075 heard; with only 5000 written the result is 0
// rather than an unsigned wrap-around. If the stream is not ready or has no timing yet, latency
// keeps its starting value.
std::uint64_t PulsePcmStream::heard() {
    PulseConnection::Lock lock(impl_->connection);
    pa_usec_t latency = kBufferUs;  // until the server has said, as much as it keeps
    int negative = 0;
    if (impl_->good() && pa_stream_get_latency(impl_->stream, &latency, &negative) == 0 &&
        negative) {
        latency = 0;
    }
    std::uint64_t pending = latency * kCdSampleRate / 1000000;
    return impl_->written > pending ? impl_->written - pending : 0;
}

void PulsePcmStream::stop() {
    PulseConnection::Lock lock(impl_->connection);
    impl_->drop();
    impl_->written = 0;
}

void PulsePcmStream::setVolume(std::uint16_t left, std::uint16_t right) {
    PulseConnection::Lock lock(impl_->connection);
    if (!impl_->good()) return;
    pa_cvolume volume = volumeOf(left, right);
    // The server knows a playing stream as a sink input, addressed by its index. Dropping the
    // operation's reference doesn't cancel it; the change is simply not waited for.
    pa_operation* operation = pa_context_set_sink_input_volume(
        impl_->connection.context(), pa_stream_get_index(impl_->stream), &volume, nullptr, nullptr);
    if (operation != nullptr) pa_operation_unref(operation);
}

void PulsePcmStream::interrupt() {
    // The flag is set before the lock is taken. A writer holding the lock either sees it at its
    // next check or is already waiting when the signal comes, so the wake-up can't be missed.
    interrupted_ = true;
    if (!impl_->connection.running()) return;
    PulseConnection::Lock lock(impl_->connection);
    impl_->connection.signal();
}

}  // namespace vorn::host
