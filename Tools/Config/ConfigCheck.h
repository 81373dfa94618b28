// What in a readable configuration the launcher would not show as its author probably meant.
#pragma once

#include <string>
#include <vector>

#include "ConfigModel.h"

namespace vorn::config {

// One sentence per finding, in file order; empty when nothing stands out.
std::vector<std::string> CheckConfiguration(const Configuration& config);

}  // namespace vorn::config
