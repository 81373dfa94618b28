/*
 * Runs a minimal Wayland server inside the test process. The constructor opens the socket, hands
 * it to libwayland, registers two globals and only then starts the thread that serves clients. The
 * destructor undoes this in reverse, and stop_ is the signal between the two threads. When setup
 * fails, no thread starts and the socket path stays empty.
 */
#include "FakeCompositor.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server.h>

#include <cstring>

namespace vorn::test {

namespace {

// A client that binds a global gets its object; it sends no requests before it gives up.
template <const wl_interface* Interface>
void bindGlobal(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
    wl_resource_create(client, Interface, static_cast<int>(version), id);
}

int listeningSocket(const std::string& path) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (fd < 0 || path.size() >= sizeof address.sun_path) return -1;
    // The extra byte is the terminating NUL, for which the length check left room.
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 8) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FakeCompositor::FakeCompositor(const std::filesystem::path& socket) {
    display_ = wl_display_create();
    int fd = listeningSocket(socket.string());
    // The display takes over the descriptor only when adding it succeeds; after a failure it is
    // still ours to close.
    if (display_ == nullptr || fd < 0 || wl_display_add_socket_fd(display_, fd) != 0) {
        if (fd >= 0) close(fd);
        return;
    }
    wl_global_create(display_, &wl_compositor_interface, 4, nullptr,
                     bindGlobal<&wl_compositor_interface>);
    wl_global_create(display_, &wl_shm_interface, 1, nullptr, bindGlobal<&wl_shm_interface>);
    socket_ = socket.string();
    // The globals and socket_ are set before the thread starts, so it finds the display complete.
    thread_ = std::thread([this] {
        wl_event_loop* loop = wl_display_get_event_loop(display_);
        while (!stop_) {
            // The 50 ms limit lets the loop see stop_ even when no client sends anything.
            wl_event_loop_dispatch(loop, 50);
            wl_display_flush_clients(display_);
        }
    });
}

FakeCompositor::~FakeCompositor() {
    stop_ = true;
    // The thread uses display_ until it ends, so the join must come before the destroy.
    if (thread_.joinable()) thread_.join();
    if (display_ != nullptr) wl_display_destroy(display_);
    if (!socket_.empty()) unlink(socket_.c_str());
}

}  // namespace vorn::test
