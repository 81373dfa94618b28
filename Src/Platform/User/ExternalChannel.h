// Messages between processes of one desktop session. Each process that has windows claims a
// slot in the session directory (a lock file held for its life) and receives datagrams on the
// slot's socket. Only the messages a window may take from outside are accepted.
#pragma once

#include <cstdint>
#include <string>

#include "../Api/User.h"

namespace vorn::user {

class ExternalChannel {
public:
    static ExternalChannel& instance();

    // The process's slot, claimed on first use; 0 when the session directory is unusable.
    std::uint16_t slot();
    // The slot if one was claimed, else 0; claims nothing.
    std::uint16_t claimedSlot() const { return slot_; }
    // The socket to wait on, or -1.
    int fd() const { return socket_; }

    // Sends to the process that owns the window. FALSE with the last error set on failure.
    BOOL send(HWND target, UINT msg, WPARAM wParam, LPARAM lParam);

    // Takes every waiting datagram; accepted messages join the local queue, others are
    // recorded as refused.
    void drain();

    void resetForTests();

private:
    void claim();

    bool claimed_ = false;
    std::uint16_t slot_ = 0;
    int lock_ = -1;
    int socket_ = -1;
};

// The slot of the handles that stand for other programs' windows; never claimed.
constexpr std::uint16_t kForeignSlot = 0x7FFF;

// A file of a slot in the session directory: slot-N plus the suffix (".lock", ".sock", ...).
std::string slotPath(std::uint16_t slot, const char* suffix);

// Whether a message may come from another process.
bool acceptsFromOutside(UINT msg);

// The slot encoded in a window handle.
inline std::uint16_t slotOfHandle(HWND hwnd) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(hwnd) >> 16);
}

}  // namespace vorn::user
