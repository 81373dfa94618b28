/*
 * Re-encodes the program's ANSI text for window titles, decoding it to Unicode first.
 */
#include "X11Text.h"

#include "../../Kernel/CodePage.h"

namespace vorn::host {

std::string ansiToUtf8(std::string_view ansi) {
    return vorn::kernel::wideToUtf8(vorn::kernel::ansiToWide(ansi), false).value_or("");
}

std::string ansiToLatin1(std::string_view ansi) {
    std::string latin1;
    for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(ansi)) {
        // Codes up to 0xFF equal their Latin-1 bytes.
        latin1 += c.code <= 0xFF ? static_cast<char>(c.code) : '?';
    }
    return latin1;
}

}  // namespace vorn::host
