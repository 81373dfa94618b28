#include "X11Text.h"

#include "../../Kernel/CodePage.h"

namespace vorn::host {

std::string ansiToUtf8(std::string_view ansi) {
    return vorn::kernel::ansiToUtf8(ansi);
}

}  // namespace vorn::host
