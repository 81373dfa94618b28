/*
 * Loads the two configuration files into one Configuration, compares two configurations and writes
 * one back. Opening starts from the defaults and replaces them only when the data file reads and
 * parses, so the caller gets a usable configuration even with damaged set. Because a save writes
 * the areas held in memory, TakeLauncherAreas has to run before SaveConfiguration if the
 * launcher's newer areas are to survive.
 */
#include "ConfigStore.h"

#include <filesystem>
#include <system_error>

#include "ConfigFiles.h"

namespace vorn::config {

namespace {

// Only a certain "not found" counts as missing. A link is not followed, so one with a vanished
// target counts as present and then shows up as a read failure.
bool Missing(const std::string& path) {
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    return status.type() == std::filesystem::file_type::not_found;
}

}  // namespace

OpenedConfiguration OpenConfiguration(const std::string& dataPath, const std::string& toolPath) {
    OpenedConfiguration opened;
    opened.config = DefaultConfiguration();
    if (!Missing(dataPath)) {
        std::string bytes;
        std::string error;
        if (!ReadWholeFile(dataPath, kMaxConfigFileSize, bytes, error)) {
            opened.damaged = true;
            opened.problem = error;
        } else if (DataFileRead read = ReadDataFile(bytes); !read.ok) {
            opened.damaged = true;
            opened.problem = read.error;
        } else {
            opened.config = std::move(read.config);
        }
    }
    // The data file carries no tool settings, so they are set here whichever way it went above.
    opened.config.tools = ToolSettings{};
    std::string bytes;
    std::string error;
    if (ReadWholeFile(toolPath, kMaxConfigFileSize, bytes, error)) {
        opened.config.tools = ReadToolFile(bytes).tools;
    }
    return opened;
}

bool SameConfiguration(const Configuration& a, const Configuration& b) {
    std::string bytesA;
    std::string bytesB;
    std::string error;
    // A configuration that cannot be written equals nothing, not even itself.
    if (!WriteDataFile(a, bytesA, error) || !WriteDataFile(b, bytesB, error)) return false;
    return bytesA == bytesB && WriteToolFile(a.tools.value_or(ToolSettings{})) ==
                                   WriteToolFile(b.tools.value_or(ToolSettings{}));
}

void TakeLauncherAreas(Configuration& config, const std::string& dataPath) {
    std::string bytes;
    std::string error;
    if (!ReadWholeFile(dataPath, kMaxConfigFileSize, bytes, error)) return;
    DataFileRead read = ReadDataFile(bytes);
    if (!read.ok) return;
    const Header& disk = read.config.header;
    Header& header = config.header;
    header.barArea = disk.barArea;
    header.categoryStyle.area = disk.categoryStyle.area;
    header.appStyle.area = disk.appStyle.area;
    header.globalStyle.area = disk.globalStyle.area;
    header.toolBoxArea = disk.toolBoxArea;
    header.meterBoxArea = disk.meterBoxArea;
}

bool SaveConfiguration(const Configuration& config, const std::string& dataPath,
                       const std::string& toolPath, std::string& error) {
    std::string bytes;
    // Building the bytes comes first, so a configuration the format cannot hold leaves both files
    // untouched.
    if (!WriteDataFile(config, bytes, error)) return false;
    if (!SaveFileSafely(dataPath, bytes, error)) return false;
    return SaveFileSafely(toolPath, WriteToolFile(config.tools.value_or(ToolSettings{})), error);
}

}  // namespace vorn::config
