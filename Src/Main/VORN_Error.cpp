// Error reporting. Error_Report composes the text of the error box in a 512-byte buffer: the
// message, the system's text for the last error, and the location line, each kept only while it
// fits; then shows the box and waits for the user. Debug_Print is the trace routine, silenced.
#include "VORN_Error.h"

#include <cstdio>
#include <cstring>

#include "Win32.h"

namespace {

constexpr size_t kBoxTextSize = 512;
constexpr size_t kTextLimit = 510;  // characters of message and system text, with their newlines

// Fetches the system's English text for the error code; nullptr when there is none.
char* ErrorText_Fetch(DWORD code) {
    char* text = nullptr;
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM,
                                  nullptr, code, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
                                  reinterpret_cast<LPSTR>(&text), 0, nullptr);
    if (length == 0) {
        return nullptr;
    }
    return text;
}

// Appends at most limit - used bytes of text, ending between two characters; returns the new used
// count.
size_t ErrorText_Append(char* box, size_t used, size_t limit, const char* text) {
    size_t room = limit > used ? limit - used : 0;
    size_t length = 0;
    while (text[length] != '\0') {
        size_t next = static_cast<size_t>(CharNextA(text + length) - text);
        if (next > room) {
            break;
        }
        length = next;
    }
    memcpy(box + used, text, length);
    box[used + length] = '\0';
    return used + length;
}

}  // namespace

void Error_Report(int line, const char* file, int useLastError, const char* message) {
    char* systemText = nullptr;
    if (useLastError) {
        systemText = ErrorText_Fetch(GetLastError());
    }

    char box[kBoxTextSize];
    size_t used = ErrorText_Append(box, 0, kTextLimit, message);
    used = ErrorText_Append(box, used, kTextLimit + 1, "\n");

    if (systemText != nullptr && used < kTextLimit) {
        used = ErrorText_Append(box, used, kTextLimit, systemText);
        used = ErrorText_Append(box, used, kTextLimit + 1, "\n");
    }
    if (systemText != nullptr) {
        LocalFree(systemText);
    }

    if (strlen(file) + 20 < (kTextLimit + 1) - used) {
        snprintf(box + used, kBoxTextSize - used, "Line=%d, File=%s",
                 static_cast<int>(static_cast<unsigned>(line) & 0xFFFFu), file);
    }

    MessageBoxA(nullptr, box, "Vornbar Error", MB_OK | MB_ICONEXCLAMATION);
}

int Debug_Print(const char* format, ...) {
    return static_cast<int>(strlen(format));
}
