// A Wayland compositor of the test's own that offers surfaces in shared memory and nothing else:
// no layer shell, as GNOME's compositor offers none. It answers on a socket at an absolute path,
// from a thread of its own, until it goes.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

struct wl_display;

namespace vorn::test {

class FakeCompositor {
public:
    explicit FakeCompositor(const std::filesystem::path& socket);
    ~FakeCompositor();
    FakeCompositor(const FakeCompositor&) = delete;
    FakeCompositor& operator=(const FakeCompositor&) = delete;

    // The socket's path; "" when it could not listen there.
    const std::string& socket() const { return socket_; }

private:
    wl_display* display_ = nullptr;
    std::string socket_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace vorn::test
