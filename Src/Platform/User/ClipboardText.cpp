/*
 * Converts clipboard text between the program's form and the desktop's, with UTF-16 as the middle
 * step for ANSI in both directions. Line ends are changed while the text is UTF-8, so one pair of
 * helpers serves both program formats. A conversion that yields nothing gives empty text.
 */
#include "ClipboardText.h"

#include <optional>

#include "../Kernel/CodePage.h"

namespace vorn::user::clipboard {

namespace {

// CR LF becomes LF; a CR on its own stays.
std::string toDesktopLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the CR is skipped; the LF is copied on the next turn, so "a\r\nb" becomes "a\nb".
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

// LF becomes CR LF, unless a CR is already before it.
std::string toProgramLines(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, so an existing CR LF gains no second CR.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

}  // namespace

std::string desktopFromAnsi(std::string_view ansi) {
    return desktopFromWide(vorn::kernel::ansiToWide(ansi));
}

std::string desktopFromWide(std::u16string_view wide) {
    std::optional<std::string> utf8 = vorn::kernel::wideToUtf8(wide, false);
    return toDesktopLines(utf8.value_or(""));
}

std::string ansiFromDesktop(std::string_view utf8) {
    return vorn::kernel::wideToAnsi(wideFromDesktop(utf8));
}

std::u16string wideFromDesktop(std::string_view utf8) {
    std::optional<std::u16string> wide = vorn::kernel::utf8ToWide(toProgramLines(utf8), false);
    return wide.value_or(u"");
}

}  // namespace vorn::user::clipboard
