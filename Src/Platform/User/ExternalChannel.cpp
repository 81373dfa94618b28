/*
 * Carries window messages between processes as datagrams on Unix sockets. A process claims the
 * first free slot by locking its file and binds a socket beside it; the slot is also the upper
 * half of its window handles, so send can work out the receiver's socket from the handle alone.
 * The receiver calls drain, which checks each packet and posts the accepted ones to the local
 * message queue. Until slot() has claimed something there is no socket, and drain does nothing.
 */
#include "ExternalChannel.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "../Api/Kernel.h"
#include "../Host/Host.h"
#include "../Kernel/SessionDir.h"
#include "MessageQueue.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

constexpr std::uint16_t kMaxSlot = kForeignSlot - 1;  // handles stay positive as 32-bit ints
constexpr char kMagic[4] = {'V', 'P', 'M', '1'};

// Sent as raw memory between processes, hence the fixed-width fields. reserved fills the gap that
// puts wParam at offset 16, so the struct has no padding.
struct Packet {
    char magic[4];
    std::uint32_t hwnd;
    std::uint32_t msg;
    std::uint32_t reserved;
    std::uint64_t wParam;
    std::int64_t lParam;
};
// Sender and receiver must agree on the size, since drain refuses a packet of another length.
static_assert(sizeof(Packet) == 32);

bool fillAddress(sockaddr_un& address, const std::string& path) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero too, which the copy below includes. A path that is
    // too long is refused, not cut, as a cut one would name another socket.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

void recordRefusal(const Packet& packet, const char* reason) {
    host::current().record(host::Event("refused")
                               .add("hwnd", packet.hwnd)
                               .add("msg", packet.msg)
                               .add("reason", reason));
}

}  // namespace

std::string slotPath(std::uint16_t slot, const char* suffix) {
    return vorn::kernel::sessionDirectory() + "/slot-" + std::to_string(slot) + suffix;
}

bool acceptsFromOutside(UINT msg) {
    // The whole list: drain refuses any other message, so a new one meant for other processes has
    // to be added here. send does not check it.
    return msg == WM_USER + 1 || msg == WM_USER + 2;
}

ExternalChannel& ExternalChannel::instance() {
    // Never deleted, so it can still be used while static objects are being destroyed.
    static auto* channel = new ExternalChannel();
    return *channel;
}

std::uint16_t ExternalChannel::slot() {
    if (!claimed_) {
        // Set before the attempt, so a failed claim is not tried again and the slot stays 0.
        claimed_ = true;
        claim();
    }
    return slot_;
}

void ExternalChannel::claim() {
    if (vorn::kernel::sessionDirectory().empty()) {
        return;
    }
    for (std::uint16_t candidate = 1; candidate <= kMaxSlot; ++candidate) {
        std::string lockPath = slotPath(candidate, ".lock");
        int lock = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (lock < 0) {
            return;
        }
        // The lock shows whether a slot is in use, not the file's existence. With slots 1 and 2
        // held by others, this process gets 3.
        if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
            close(lock);
            continue;
        }
        std::string socketPath = slotPath(candidate, ".sock");
        sockaddr_un address;
        int sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        int on = 1;
        // bind fails when the path already exists, so a socket left by an ended process has to go.
        // This may happen only under the lock, or it would cut off a live process.
        unlink(socketPath.c_str());
        // SO_PASSCRED makes the kernel attach the sender's credentials, which drain demands. It is
        // set before bind, so that no datagram can arrive without them.
        if (sock < 0 || !fillAddress(address, socketPath) ||
            setsockopt(sock, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
            bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            if (sock >= 0) {
                close(sock);
            }
            close(lock);
            return;
        }
        // The descriptor stays open because closing it would release the lock and with it the
        // slot.
        lock_ = lock;
        socket_ = sock;
        slot_ = candidate;
        // A program that ended in this slot may have left its list of windows.
        unlink(slotPath(candidate, ".windows").c_str());
        return;
    }
}

BOOL ExternalChannel::send(HWND target, UINT msg, WPARAM wParam, LPARAM lParam) {
    sockaddr_un address;
    // The handle 0x00030001 gives slot 3 and so the socket slot-3.sock.
    std::uint16_t targetSlot = slotOfHandle(target);
    if (targetSlot == 0 || vorn::kernel::sessionDirectory().empty() ||
        !fillAddress(address, slotPath(targetSlot, ".sock"))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Packet packet{};
    std::memcpy(packet.magic, kMagic, sizeof kMagic);
    packet.hwnd = handleValue(target);
    packet.msg = msg;
    packet.wParam = wParam;
    packet.lParam = lParam;
    int sock = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (sock < 0) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    ssize_t sent = sendto(sock, &packet, sizeof packet, 0, reinterpret_cast<sockaddr*>(&address),
                          sizeof address);
    // Saved at once, since close may change errno.
    int error = errno;
    close(sock);
    if (sent != static_cast<ssize_t>(sizeof packet)) {
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_QUOTA : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

void ExternalChannel::drain() {
    if (socket_ < 0) {
        return;
    }
    for (;;) {
        // Zeroed for each round, so that a short datagram leaves zeros in the refusal record and
        // not the previous packet's values.
        Packet packet{};
        iovec io{&packet, sizeof packet};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        // MSG_TRUNC makes the call return the datagram's real length. One of 40 bytes gives 40 and
        // fails the size test, where it would otherwise pass as 32.
        ssize_t n = recvmsg(socket_, &message, MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        const ucred* sender = nullptr;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                sender = reinterpret_cast<const ucred*>(CMSG_DATA(c));
            }
        }
        // Size and magic come first, as the other fields mean nothing before that. A packet
        // without credentials is refused like one from another user.
        if (n != static_cast<ssize_t>(sizeof packet) ||
            std::memcmp(packet.magic, kMagic, sizeof kMagic) != 0) {
            recordRefusal(packet, "malformed");
        } else if (sender == nullptr || sender->uid != getuid()) {
            recordRefusal(packet, "other user");
        } else if (!acceptsFromOutside(packet.msg)) {
            // The handle must carry this process's slot and name a window that still exists, as it
            // may have been destroyed since the packet was sent.
            recordRefusal(packet, "message not accepted from outside");
        } else if (slotOfHandle(handleFromValue(packet.hwnd)) != slot_ ||
                   windows().find(handleFromValue(packet.hwnd)) == nullptr) {
            recordRefusal(packet, "no such window");
        } else {
            queue().post(handleFromValue(packet.hwnd), packet.msg,
                         static_cast<WPARAM>(packet.wParam), static_cast<LPARAM>(packet.lParam));
        }
    }
}

// The socket file is removed while the lock is still held, so no other process can have claimed
// the slot in between. Afterwards slot() claims anew.
void ExternalChannel::resetForTests() {
    if (socket_ >= 0) {
        close(socket_);
        unlink(slotPath(slot_, ".sock").c_str());
    }
    if (lock_ >= 0) {
        close(lock_);
    }
    *this = ExternalChannel();
}

}  // namespace vorn::user
