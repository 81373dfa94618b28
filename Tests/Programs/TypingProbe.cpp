// A window with one EDIT control that has the focus, on the host the environment names, for the
// tests of typing on a real display. It prints "blink N" (GetCaretBlinkTime) and "ready" once
// its window stands; F5 prints the blink time again; Return prints "text " and the field's text
// in UTF-8, whatever the code page, and ends the program.
#include <cstdio>
#include <string>

#include "Host/Host.h"
#include "Win32.h"

namespace {

std::string utf8TextOf(HWND edit) {
    char ansi[512] = {};
    GetWindowTextA(edit, ansi, sizeof ansi);
    WCHAR wide[512] = {};
    int length = MultiByteToWideChar(CP_ACP, 0, ansi, -1, wide, 512);
    char utf8[2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

void printBlinkTime() {
    std::printf("blink %u\n", GetCaretBlinkTime());
    std::fflush(stdout);
}

}  // namespace

int main() {
    if (!vorn::host::installFromEnvironment()) return 2;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "VornTypingProbe";
    RegisterClassA(&wc);
    HWND top = CreateWindowExA(0, "VornTypingProbe", "Typing Probe", WS_POPUP | WS_VISIBLE, 40, 40,
                               320, 48, nullptr, nullptr, nullptr, nullptr);
    HWND edit =
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 8, 8,
                        304, 32, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    SetFocus(edit);
    UpdateWindow(top);
    printBlinkTime();
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
            std::printf("text %s\n", utf8TextOf(edit).c_str());
            std::fflush(stdout);
            return 0;
        }
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1 + 4) printBlinkTime();
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
