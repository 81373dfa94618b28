/*
 * Provides pixel memory shared with the Wayland compositor and reuses it from frame to frame. take
 * hands out an idle buffer of the wanted size or makes one; the compositor's release event marks a
 * buffer idle again. ShmBuffers owns them all, so a pointer from take holds only until a later
 * take discards that buffer.
 */
#include "WaylandBuffers.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

namespace vorn::host {

namespace {

// A surface that keeps more than this many buffers busy is sent more than the compositor reads;
// the oldest busy ones are then let go (the compositor keeps what it already took).
constexpr std::size_t kMostBuffers = 4;

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::make(wl_shm* shm, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Four bytes per XRGB8888 pixel: 100 x 50 gives a stride of 400 and 20000 bytes.
    std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::size_t bytes = stride * static_cast<std::size_t>(height);
    int fd = memfd_create("vornbar-pixels", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, static_cast<off_t>(bytes)) != 0) {
        close(fd);
        return nullptr;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (memory == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<ShmBuffer> self(new ShmBuffer());
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(bytes));
    self->buffer_ = wl_shm_pool_create_buffer(
        pool, 0, width, height, static_cast<std::int32_t>(stride), WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive for the compositor and the mapping keeps it for us,
    // so neither pool nor descriptor is needed any longer.
    wl_shm_pool_destroy(pool);
    close(fd);
    self->pixels_ = static_cast<std::uint32_t*>(memory);
    self->bytes_ = bytes;
    self->width_ = width;
    self->height_ = height;
    static const wl_buffer_listener listener = {.release = released};
    // The listener holds the object's raw address, which stays the same when the unique_ptr moves
    // into the list.
    wl_buffer_add_listener(self->buffer_, &listener, self.get());
    return self;
}

ShmBuffer::~ShmBuffer() {
    if (buffer_ != nullptr) wl_buffer_destroy(buffer_);
    if (pixels_ != nullptr) munmap(pixels_, bytes_);
}

void ShmBuffer::released(void* data, wl_buffer*) {
    static_cast<ShmBuffer*>(data)->busy_ = false;
}

ShmBuffer* ShmBuffers::take(wl_shm* shm, int width, int height) {
    // Busy buffers of another size stay until released. Idle ones go, so whatever idle buffer the
    // loop below finds has the right size.
    std::erase_if(buffers_, [&](const auto& b) {
        return !b->busy() && (b->width() != width || b->height() != height);
    });
    for (auto& b : buffers_) {
        if (!b->busy()) return b.get();
    }
    // Every buffer left here is busy, and new ones join at the back, so the front is the oldest.
    if (buffers_.size() >= kMostBuffers) buffers_.erase(buffers_.begin());
    std::unique_ptr<ShmBuffer> made = ShmBuffer::make(shm, width, height);
    if (!made) return nullptr;
    buffers_.push_back(std::move(made));
    return buffers_.back().get();
}

}  // namespace vorn::host
