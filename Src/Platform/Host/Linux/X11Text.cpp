#include "X11Text.h"

#include "../../Kernel/CodePage.h"

namespace vorn::host {

std::string ansiToUtf8(std::string_view ansi) {
    return vorn::kernel::ansiToUtf8(ansi);
}

std::optional<unsigned char> ansiFromCodePoint(std::uint32_t codePoint) {
    std::optional<char> byte = vorn::kernel::ansiByte(codePoint);
    if (!byte) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(*byte);
}

}  // namespace vorn::host
