// The resources of the program's image. The resource compiler's output registers its table at
// start-up; a binary without resources registers none, and every lookup then fails as for an
// image without a resource section.
#pragma once

#include <cstddef>

#include "../Api/Types.h"

namespace vorn::kernel {

struct ResourceEntry {
    WORD type;  // RT_ICON, RT_GROUP_ICON, RT_BITMAP, RT_DIALOG, ...
    WORD id;
    const BYTE* data;  // must outlive the process's use of it
    DWORD size;
};

// Adds entries; one with the type and id of an earlier entry replaces it.
void registerResources(const ResourceEntry* entries, std::size_t count);
void clearResourcesForTests();

// The bytes of a resource, or null when there is none.
const ResourceEntry* findResourceEntry(WORD type, WORD id);

}  // namespace vorn::kernel
