// libFuzzer target for icon-theme.cache files: whatever readIconCache makes of the input, it
// stays within the input's bytes, ends, and names only the theme's own folders. A crash, a leak,
// a read out of bounds or a hang is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "Shell/IconCacheFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<vorn::shell::IconDir> dirs = {{.name = "16x16/apps", .size = 16},
                                                           {.name = "32x32/apps", .size = 32},
                                                           {.name = "scalable/apps", .size = 64}};
    vorn::shell::IconNames icons;
    if (vorn::shell::readIconCache(std::span(data, size), dirs, 0, icons)) {
        for (const auto& [name, places] : icons) {
            for (const vorn::shell::IconPlace& place : places) {
                if (place.dir >= dirs.size()) std::abort();
            }
        }
    }
    return 0;
}
