// CharNextA and CharPrevA: one character on or back in ANSI text, in the active code page.
#include <cstring>

#include "../Api/User.h"
#include "../Kernel/CodePage.h"

namespace {

// The longest character there is, in bytes.
constexpr std::size_t kLongestCharacter = 4;

}  // namespace

LPSTR WINAPI CharNextA(LPCSTR lpsz) {
    if (lpsz == nullptr || *lpsz == '\0') return const_cast<LPSTR>(lpsz);
    std::string_view text(lpsz, strnlen(lpsz, kLongestCharacter));
    return const_cast<LPSTR>(lpsz + vorn::kernel::ansiCharLength(text, 0));
}

LPSTR WINAPI CharPrevA(LPCSTR lpszStart, LPCSTR lpszCurrent) {
    if (lpszStart == nullptr || lpszCurrent == nullptr || lpszCurrent <= lpszStart) {
        return const_cast<LPSTR>(lpszStart);
    }
    // Only the last few bytes before the current one can hold the start of its character.
    std::size_t before = static_cast<std::size_t>(lpszCurrent - lpszStart);
    std::size_t look = before < kLongestCharacter ? before : kLongestCharacter;
    std::string_view tail(lpszCurrent - look, look);
    return const_cast<LPSTR>(lpszCurrent - look + vorn::kernel::ansiCharStart(tail, look - 1));
}
