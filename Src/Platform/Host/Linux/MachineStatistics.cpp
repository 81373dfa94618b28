// The Linux machine's own figures: /proc/stat for the processor, /proc/meminfo for memory, the
// mount table for drive letters and statvfs for their space.
//
// Drive letters: C: is the root file system; the further local disks (a block device with a
// disk file system) take D:, E:, ... in the order of the mount table, up to Z:. File systems
// under /media and /run/media are removable, network file systems remote, CD file systems
// CD-ROM drives; pseudo and memory file systems get no letter.
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>
#include <utility>

#include "../Statistics.h"

namespace vorn::host {

namespace {

struct TickCounts {
    std::uint64_t busy = 0;
    std::uint64_t total = 0;
};

std::optional<TickCounts> readProcessorTimes() {
    std::ifstream in("/proc/stat");
    std::string label;
    if (!(in >> label) || label != "cpu") {
        return std::nullopt;
    }
    // user nice system idle iowait irq softirq steal: idle and iowait are the idle share.
    std::array<std::uint64_t, 8> field{};
    for (std::uint64_t& value : field) {
        if (!(in >> value)) return std::nullopt;
    }
    TickCounts times;
    for (std::size_t i = 0; i < field.size(); ++i) {
        times.total += field[i];
        if (i != 3 && i != 4) times.busy += field[i];
    }
    return times;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// What kind of drive a mount is, or nothing for one that gets no letter.
std::optional<DriveKind> kindOfMount(const std::string& device, const std::string& point,
                                     const std::string& type) {
    static const std::set<std::string> remote = {"nfs",        "nfs4", "cifs", "smb3", "smbfs",
                                                 "fuse.sshfs", "9p",   "afs",  "ceph"};
    static const std::set<std::string> cd = {"iso9660", "udf"};
    static const std::set<std::string> disks = {
        "ext2",  "ext3",    "ext4", "xfs",      "btrfs", "f2fs",    "vfat",   "exfat",   "ntfs",
        "ntfs3", "fuseblk", "jfs",  "reiserfs", "zfs",   "hfsplus", "nilfs2", "bcachefs"};
    if (remote.count(type) != 0) return DriveKind::Remote;
    if (cd.count(type) != 0) return DriveKind::CdRom;
    if (disks.count(type) == 0 || !startsWith(device, "/")) return std::nullopt;
    if (startsWith(point, "/media/") || startsWith(point, "/run/media/")) {
        return DriveKind::Removable;
    }
    if (startsWith(point, "/boot") || startsWith(point, "/snap/")) return std::nullopt;
    return DriveKind::Fixed;
}

// The octal escapes of the mount table (\040 for a space) undone.
std::string unescapeMount(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        bool escape = field[i] == '\\' && i + 3 < field.size();
        for (std::size_t k = 1; escape && k <= 3; ++k) {
            escape = field[i + k] >= '0' && field[i + k] <= '7';
        }
        if (escape) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

class MachineStatistics final : public SystemStatistics {
public:
    void startProcessorMeasure() override { last_ = readProcessorTimes(); }

    std::optional<int> processorUsage() override {
        std::optional<TickCounts> now = readProcessorTimes();
        if (!now) return std::nullopt;
        std::optional<TickCounts> before = std::exchange(last_, now);
        if (!before) return std::nullopt;  // nothing measured yet
        if (now->total <= before->total) return 0;
        std::uint64_t total = now->total - before->total;
        std::uint64_t busy = now->busy >= before->busy ? now->busy - before->busy : 0;
        return static_cast<int>(std::min<std::uint64_t>(100, (busy * 100 + total / 2) / total));
    }

    std::optional<ProcessorTimes> processorTimes() override {
        std::optional<TickCounts> ticks = readProcessorTimes();
        long perSecond = sysconf(_SC_CLK_TCK);
        if (!ticks || perSecond <= 0) return std::nullopt;
        auto units = [perSecond](std::uint64_t count) {
            return count / static_cast<std::uint64_t>(perSecond) * 10'000'000 +
                   count % static_cast<std::uint64_t>(perSecond) * 10'000'000 /
                       static_cast<std::uint64_t>(perSecond);
        };
        return ProcessorTimes{units(ticks->total - ticks->busy), units(ticks->busy)};
    }

    std::optional<MemoryFigures> memory() override {
        std::ifstream in("/proc/meminfo");
        MemoryFigures figures;
        bool total = false, available = false;
        std::string key;
        std::uint64_t kilobytes = 0;
        std::string unit;
        while (in >> key >> kilobytes) {
            std::getline(in, unit);
            if (key == "MemTotal:") {
                figures.totalBytes = kilobytes * 1024;
                total = true;
            } else if (key == "MemAvailable:") {
                figures.availableBytes = kilobytes * 1024;
                available = true;
            }
        }
        if (!total || !available) return std::nullopt;
        return figures;
    }

    std::vector<Drive> drives() override {
        std::vector<Drive> found = {
            Drive{.letter = 'C', .kind = DriveKind::Fixed, .mountPoint = "/"}};
        std::ifstream in("/proc/self/mounts");
        std::string line;
        std::set<std::string> seen = {"/"};
        while (std::getline(in, line) && found.back().letter < 'Z') {
            std::istringstream fields(line);
            std::string device, point, type;
            if (!(fields >> device >> point >> type)) continue;
            point = unescapeMount(point);
            std::optional<DriveKind> kind = kindOfMount(unescapeMount(device), point, type);
            if (!kind || !seen.insert(point).second) continue;
            found.push_back({static_cast<char>(found.back().letter + 1), *kind, point});
        }
        return found;
    }

    std::optional<DiskFigures> diskSpace(const Drive& drive) override {
        struct statvfs info {};
        if (statvfs(drive.mountPoint.c_str(), &info) != 0) return std::nullopt;
        std::uint64_t unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
        return DiskFigures{unit, info.f_bavail, info.f_blocks};
    }

private:
    std::optional<TickCounts> last_;
};

}  // namespace

SystemStatistics& machineStatistics() {
    static auto* statistics = new MachineStatistics();  // still there for exit handlers
    return *statistics;
}

}  // namespace vorn::host
