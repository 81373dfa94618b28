// The check program of the Windows build: the records whose 32-bit sizes the launcher relies on,
// checked as it compiles, and the layer's constants against Windows' own, printed as it runs.
// It ends with the number of constants that differ.
#include <cstdio>

#include "ApiCheck.h"

static_assert(sizeof(APPBARDATA) == 36, "APPBARDATA is 36 bytes");
static_assert(sizeof(SHELLEXECUTEINFOA) == 60, "SHELLEXECUTEINFOA is 60 bytes");
static_assert(sizeof(AUXCAPSA) == 48, "AUXCAPSA is 48 bytes");

void checkLayerConstants();

namespace {
int differences = 0;
int checked = 0;
}  // namespace

void reportConstant(const char* header, const char* name, std::uint32_t windows,
                    std::uint32_t layer) {
    ++checked;
    if (windows != layer) {
        ++differences;
        std::printf("%s: %s is 0x%08X in Windows, 0x%08X in the layer\n", header, name,
                    static_cast<unsigned>(windows), static_cast<unsigned>(layer));
    }
}

int main() {
    checkLayerConstants();
    std::printf("%d constants checked, %d differ\n", checked, differences);
    return differences;
}
