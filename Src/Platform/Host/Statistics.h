// What the machine says of its resources: the processor's use, physical memory, and the
// drives with their free space. The Linux machine's own figures, or a headless host's scripted
// ones.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorn::host {

struct MemoryFigures {
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
};

enum class DriveKind { Fixed, Removable, Remote, CdRom };

// A drive letter given to a mounted file system; C: is the root file system.
struct Drive {
    char letter = 'C';
    DriveKind kind = DriveKind::Fixed;
    std::string mountPoint;  // "" for a scripted drive
};

struct DiskFigures {
    std::uint64_t clusterBytes = 4096;
    std::uint64_t freeClusters = 0;  // free to an unprivileged user
    std::uint64_t totalClusters = 0;
};

// The processor's time since the machine started, in 100-nanosecond units as Windows counts it:
// the time it was idle and the time it was busy.
struct ProcessorTimes {
    std::uint64_t idle = 0;
    std::uint64_t busy = 0;
};

class SystemStatistics {
public:
    virtual ~SystemStatistics() = default;
    // Starts measuring the processor: the next processorUsage() covers the time since.
    virtual void startProcessorMeasure() = 0;
    // The processor's use in percent since the last call or the start; nothing when unknown.
    virtual std::optional<int> processorUsage() = 0;
    virtual std::optional<ProcessorTimes> processorTimes() = 0;
    // Whether the registry holds Windows 95's statistics under HKEY_DYN_DATA; a machine like
    // today's Windows has none.
    virtual bool publishesDynamicData() { return true; }
    virtual std::optional<MemoryFigures> memory() = 0;
    // The drives in letter order.
    virtual std::vector<Drive> drives() = 0;
    // The space of a drive that drives() gave.
    virtual std::optional<DiskFigures> diskSpace(const Drive& drive) = 0;
};

// The figures of the machine the program runs on: /proc, the mount table and statvfs.
SystemStatistics& machineStatistics();

}  // namespace vorn::host
