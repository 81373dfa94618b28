// vornpost HWND MSG [WPARAM [LPARAM]]: posts a message to a window of another process, given its
// handle in decimal as the launcher writes it on command lines. Numbers may be 0x hexadecimal.
#include <cstdio>
#include <cstdlib>

#include "Win32.h"

namespace {

bool parse(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 0);
    return *text != '\0' && *end == '\0';
}

void printError(DWORD code) {
    char* text = nullptr;
    if (FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                       0, reinterpret_cast<LPSTR>(&text), 0, nullptr) != 0) {
        std::fprintf(stderr, "vornpost: %s", text);
        LocalFree(text);
    } else {
        std::fprintf(stderr, "vornpost: error %u\n", static_cast<unsigned>(code));
    }
}

}  // namespace

int main(int argc, char** argv) {
    long long values[4] = {0, 0, 0, 0};
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: vornpost HWND MSG [WPARAM [LPARAM]]\n");
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        if (!parse(argv[i], values[i - 1])) {
            std::fprintf(stderr, "vornpost: not a number: %s\n", argv[i]);
            return 2;
        }
    }
    HWND target = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(values[0]));
    if (!PostMessageA(target, static_cast<UINT>(values[1]), static_cast<WPARAM>(values[2]),
                      static_cast<LPARAM>(values[3]))) {
        printError(GetLastError());
        return 1;
    }
    return 0;
}
