// The headless host's machine: figures that the script sets (cpu, memory, drive, nodrive), so
// that every format of the meters can be shown without a real machine.
#pragma once

#include <map>

#include "../Statistics.h"

namespace vorn::host {

class ScriptedStatistics final : public SystemStatistics {
public:
    ScriptedStatistics();

    void startProcessorMeasure() override { started_ = true; }
    std::optional<int> processorUsage() override;
    // Each reading is a second later than the one before, at the scripted use.
    std::optional<ProcessorTimes> processorTimes() override;
    bool publishesDynamicData() override { return dynamicData_; }
    std::optional<MemoryFigures> memory() override { return memory_; }
    std::vector<Drive> drives() override;
    std::optional<DiskFigures> diskSpace(const Drive& drive) override;

    void setProcessorUsage(int percent) { usage_ = percent; }
    void setMemory(MemoryFigures figures) { memory_ = figures; }
    void setDrive(char letter, DriveKind kind, std::optional<DiskFigures> space);
    void removeDrive(char letter) { drives_.erase(letter); }
    void setDynamicData(bool published) { dynamicData_ = published; }

private:
    struct ScriptedDrive {
        DriveKind kind;
        std::optional<DiskFigures> space;
    };
    bool started_ = false;
    int usage_ = 0;
    ProcessorTimes times_;
    bool dynamicData_ = true;
    MemoryFigures memory_;
    std::map<char, ScriptedDrive> drives_;
};

}  // namespace vorn::host
