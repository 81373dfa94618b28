#include "ScriptedStatistics.h"

namespace vorn::host {

namespace {

constexpr std::uint64_t kMegabyte = std::uint64_t{1} << 20;

}  // namespace

// Until the script says otherwise: an idle processor, 256 MB with 192 MB free, and one fixed
// drive C: of 4 GB with 1 GB free in 4 KB clusters.
ScriptedStatistics::ScriptedStatistics()
    : memory_{256 * kMegabyte, 192 * kMegabyte},
      drives_{{'C', {DriveKind::Fixed, DiskFigures{4096, 262144, 1048576}}}} {}

std::optional<int> ScriptedStatistics::processorUsage() {
    if (!started_) return std::nullopt;
    return usage_;
}

std::optional<ProcessorTimes> ScriptedStatistics::processorTimes() {
    constexpr std::uint64_t kSecond = 10'000'000;
    times_.busy += kSecond / 100 * static_cast<std::uint64_t>(usage_);
    times_.idle += kSecond / 100 * static_cast<std::uint64_t>(100 - usage_);
    return times_;
}

std::vector<Drive> ScriptedStatistics::drives() {
    std::vector<Drive> list;
    for (const auto& [letter, drive] : drives_) {
        list.push_back({letter, drive.kind, ""});
    }
    return list;
}

std::optional<DiskFigures> ScriptedStatistics::diskSpace(const Drive& drive) {
    auto it = drives_.find(drive.letter);
    if (it == drives_.end()) return std::nullopt;
    return it->second.space;
}

void ScriptedStatistics::setDrive(char letter, DriveKind kind, std::optional<DiskFigures> space) {
    drives_[letter] = {kind, space};
}

}  // namespace vorn::host
