// The configuration as readable text, one format both ways: ConfigurationText writes what
// ParseConfigurationText reads, and reading it back gives the same configuration, byte for byte
// once written. The format is described in docs/vornconfig.md.
#pragma once

#include <string>
#include <string_view>

#include "ConfigModel.h"

namespace vorn::config {

// Every field, the defaults too; a [tools] section only when the configuration has tools.
std::string ConfigurationText(const Configuration& config);

// Starts from DefaultConfiguration(): a key left out keeps its default. On failure error is
// "FILE:LINE: message", FILE being fileName.
bool ParseConfigurationText(std::string_view text, std::string_view fileName, Configuration& config,
                            std::string& error);

}  // namespace vorn::config
