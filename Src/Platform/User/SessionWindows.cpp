/*
 * Shares window lists between processes through one text file per slot. publishTopLevelWindows()
 * writes this process's list beside the old one and renames it into place. findSessionWindow()
 * goes through the other slots in ascending order, skips those whose lock is free, and parses each
 * list until a class name matches. It opens the files anew on every search and caches nothing.
 */
#include "SessionWindows.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <fstream>
#include <string>
#include <vector>

#include "../Kernel/SessionDir.h"
#include "ExternalChannel.h"
#include "WindowTable.h"

namespace vorn::user {

namespace {

// Whether a program holds the slot: its lock is taken for the program's life.
bool slotIsHeld(std::uint16_t slot) {
    // A missing lock file counts as not held, and O_NOFOLLOW makes a symbolic link in its place
    // fail the same way.
    int lock = open(slotPath(slot, ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) return false;
    // Tries a shared lock without waiting; EWOULDBLOCK means another process holds an exclusive
    // one. Being shared, two searches probing at once do not mistake each other for the owner. If
    // the lock is granted, close() gives it up again.
    bool held = flock(lock, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    close(lock);
    return held;
}

// The slots that have a list, in order.
std::vector<std::uint16_t> listedSlots() {
    std::vector<std::uint16_t> slots;
    DIR* dir = opendir(vorn::kernel::sessionDirectory().c_str());
    if (dir == nullptr) return slots;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        constexpr std::string_view kStart = "slot-", kEnd = ".windows";
        // The suffix test also leaves out a half-written "slot-12.windows.new".
        if (!name.starts_with(kStart) || !name.ends_with(kEnd)) continue;
        std::string_view digits =
            name.substr(kStart.size(), name.size() - kStart.size() - kEnd.size());
        unsigned slot = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), slot);
        // The digits must fill the whole middle part: "slot-12.windows" gives 12, while
        // "slot-7x.windows", "slot-.windows" and slot 0 are dropped. A number too large for
        // unsigned comes back as an error, and the upper limit keeps the cast to 16 bits from
        // being reached by kForeignSlot or above.
        if (error == std::errc() && end == digits.data() + digits.size() && slot > 0 &&
            slot < kForeignSlot) {
            slots.push_back(static_cast<std::uint16_t>(slot));
        }
    }
    closedir(dir);
    std::sort(slots.begin(), slots.end());
    return slots;
}

}  // namespace

void publishTopLevelWindows() {
    std::uint16_t slot = ExternalChannel::instance().claimedSlot();
    if (slot == 0) return;
    std::string list;
    for (HWND hwnd : windows().topLevel()) {
        Window* window = windows().find(hwnd);
        if (window == nullptr || window->cls == nullptr) continue;
        list += std::to_string(handleValue(hwnd)) + ' ' + window->cls->name + '\n';
    }
    // Renamed over the old list, so that a reader never sees half of one.
    std::string path = slotPath(slot, ".windows");
    std::string partial = path + ".new";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << list;
        // Flushed and checked before the rename, so a failed write removes the partial file and
        // leaves the old list standing. The block closes the stream before the rename.
        if (!out.flush()) {
            unlink(partial.c_str());
            return;
        }
    }
    if (rename(partial.c_str(), path.c_str()) != 0) unlink(partial.c_str());
}

HWND findSessionWindow(std::string_view className) {
    if (vorn::kernel::sessionDirectory().empty()) return nullptr;
    std::uint16_t own = ExternalChannel::instance().claimedSlot();
    for (std::uint16_t slot : listedSlots()) {
        // The own slot is skipped because the search is for other programs' windows; a free lock
        // means the list is a leftover.
        if (slot == own || !slotIsHeld(slot)) continue;
        std::ifstream in(slotPath(slot, ".windows"));
        std::string line;
        while (std::getline(in, line)) {
            // The handle in decimal, a space, the class name to the end of the line.
            std::uint32_t value = 0;
            auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
            // Skips a malformed line and goes on with the next. For "131074 Main Window" the
            // number stops at the first space, and the name is all the rest, "Main Window", spaces
            // included.
            if (error != std::errc() || end == line.data() + line.size() || *end != ' ') continue;
            std::string_view name(end + 1,
                                  static_cast<size_t>(line.data() + line.size() - end - 1));
            HWND hwnd = handleFromValue(value);
            // A list names only its own slot's windows.
            if (slotOfHandle(hwnd) == slot && equalsIgnoreCase(name, className)) return hwnd;
        }
    }
    return nullptr;
}

}  // namespace vorn::user
