#include "X11Surface.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstring>

namespace vorn::host {

namespace {

constexpr size_t kSharedPutBytes = 128 * 1024;

}  // namespace

X11Surface::X11Surface(X11Display& display, int width, int height)
    : display_(display), width_(std::max(width, 1)), height_(std::max(height, 1)) {
    Display* d = display_.get();
    gc_ = XCreateGC(d, display_.root(), 0, nullptr);
    if (display_.hasShm() && attachShared()) {
        return;
    }
    plain_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0);
    image_ = XCreateImage(d, display_.visual(), static_cast<unsigned>(display_.depth()), ZPixmap, 0,
                          reinterpret_cast<char*>(plain_.data()), static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 32, width_ * 4);
    // The buffer holds native 32-bit words; Xlib swaps them for a server of the other order.
    image_->byte_order = LSBFirst;
}

X11Surface::~X11Surface() {
    if (X11Display::lost()) {
        return;
    }
    Display* d = display_.get();
    if (image_ != nullptr) {
        if (shared_) {
            XShmDetach(d, &segment_);
            XSync(d, False);
            shmdt(segment_.shmaddr);
        }
        image_->data = nullptr;  // ours, not Xlib's to free
        XDestroyImage(image_);
    }
    XFreeGC(d, gc_);
}

bool X11Surface::attachShared() {
    Display* d = display_.get();
    image_ = XShmCreateImage(d, display_.visual(), static_cast<unsigned>(display_.depth()), ZPixmap,
                             nullptr, &segment_, static_cast<unsigned>(width_),
                             static_cast<unsigned>(height_));
    if (image_ == nullptr) {
        return false;
    }
    size_t bytes = static_cast<size_t>(image_->bytes_per_line) * static_cast<size_t>(height_);
    segment_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    void* address =
        segment_.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(segment_.shmid, nullptr, 0);
    bool attached = false;
    if (address != reinterpret_cast<void*>(-1)) {
        segment_.shmaddr = image_->data = static_cast<char*>(address);
        segment_.readOnly = False;
        std::memset(address, 0, bytes);
        display_.syncFailed();
        // A server in another IPC namespace (a container, a remote display) refuses the segment.
        attached = XShmAttach(d, &segment_) && !display_.syncFailed();
    }
    if (segment_.shmid >= 0) {
        shmctl(segment_.shmid, IPC_RMID, nullptr);  // freed once both sides detach
    }
    if (!attached) {
        if (address != reinterpret_cast<void*>(-1)) {
            shmdt(address);
        }
        image_->data = nullptr;
        XDestroyImage(image_);
        image_ = nullptr;
        return false;
    }
    shared_ = true;
    return true;
}

RECT X11Surface::clip(RECT area) const {
    area.left = std::clamp<LONG>(area.left, 0, width_);
    area.right = std::clamp<LONG>(area.right, area.left, width_);
    area.top = std::clamp<LONG>(area.top, 0, height_);
    area.bottom = std::clamp<LONG>(area.bottom, area.top, height_);
    return area;
}

void X11Surface::update(Window target, const PixelView& pixels, const RECT& dirty) {
    RECT area = clip(dirty);
    area.right = std::min<LONG>(area.right, pixels.width);
    area.bottom = std::min<LONG>(area.bottom, pixels.height);
    if (area.right <= area.left || area.bottom <= area.top) {
        return;
    }
    awaitSegmentRead();
    auto* base = reinterpret_cast<unsigned char*>(image_->data);
    size_t rowBytes = static_cast<size_t>(area.right - area.left) * 4;
    for (LONG y = area.top; y < area.bottom; ++y) {
        const std::uint32_t* from =
            pixels.pixels + static_cast<size_t>(y) * pixels.width + area.left;
        unsigned char* to = base + static_cast<size_t>(y) * image_->bytes_per_line +
                            static_cast<size_t>(area.left) * 4;
        std::memcpy(to, from, rowBytes);
    }
    show(target, area);
}

void X11Surface::awaitSegmentRead() {
    if (shared_ && lastPut_ != 0 && XLastKnownRequestProcessed(display_.get()) < lastPut_) {
        XSync(display_.get(), False);
    }
}

void X11Surface::show(Window target, RECT area) {
    area = clip(area);
    unsigned w = static_cast<unsigned>(area.right - area.left);
    unsigned h = static_cast<unsigned>(area.bottom - area.top);
    if (w == 0 || h == 0 || target == 0) {
        return;
    }
    Display* d = display_.get();
    // A small part goes through the connection itself: nothing to wait for afterwards, so that a
    // meter or a caret redrawn now and then costs no round trip. A large one is read by the
    // server from the shared segment, which the next update must not write under; the put asks
    // for a completion event, which the event loop reads like any other, so that by the next
    // update the server has usually said it is done and nobody waits for it.
    if (shared_ && static_cast<size_t>(w) * h * 4 >= kSharedPutBytes) {
        lastPut_ = NextRequest(d);
        XShmPutImage(d, target, gc_, image_, area.left, area.top, area.left, area.top, w, h, True);
    } else {
        XPutImage(d, target, gc_, image_, area.left, area.top, area.left, area.top, w, h);
    }
    XFlush(d);
}

}  // namespace vorn::host
