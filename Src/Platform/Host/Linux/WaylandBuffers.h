// Our pixels in shared memory for the compositor: buffers of 0x00RRGGBB words (the protocol's
// XRGB8888, as the layer draws them), each in a memory file of its own. A buffer is busy from
// its commit until the compositor releases it; a window takes a free one of its size, or makes
// another.
#pragma once

#include <wayland-client.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace vorn::host {

class ShmBuffer {
public:
    // Nothing when the memory cannot be had.
    static std::unique_ptr<ShmBuffer> make(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    std::uint32_t* pixels() { return pixels_; }
    wl_buffer* buffer() const { return buffer_; }
    bool busy() const { return busy_; }
    // Attached and committed: the compositor reads it until it says it is done.
    void markBusy() { busy_ = true; }

private:
    ShmBuffer() = default;
    static void released(void* data, wl_buffer* buffer);

    wl_buffer* buffer_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    std::size_t bytes_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool busy_ = false;
};

// The buffers of one surface.
class ShmBuffers {
public:
    // A free buffer of the size, made when none is free; nullptr when memory runs out. Buffers of
    // other sizes are let go as they come free.
    ShmBuffer* take(wl_shm* shm, int width, int height);

private:
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

}  // namespace vorn::host
