// Closing a window from the keyboard (Alt+F4) and from the desktop (the window manager's close):
// both are the close box's SC_CLOSE, for a window that has one and is enabled.
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

// Closes seen in the current case; reset just before the close is asked for.
int g_closes = 0;

LRESULT CALLBACK CountCloses(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        ++g_closes;
        // Not passed on, since DefWindowProcA would destroy the window on WM_CLOSE and the
        // IsWindow check at the end would fail.
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

struct CloseCase {
    const char* name;
    DWORD style;
    bool disabled;
    bool focusChild;   // the keys go to a button inside the window
    const char* keys;  // script steps; "" asks through the desktop instead
    int closes;
};

void runLoop() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

TEST(CloseRequestTest, AltF4AndTheDesktopCloseAWindowWithACloseBoxOnly) {
    // Has a caption but no WS_SYSMENU, so no close box; rows that need one add that style.
    constexpr DWORD kFramed = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    const CloseCase cases[] = {
        {"AltF4", kFramed | WS_SYSMENU, false, false, "key Alt+F4\n", 1},
        {"AltF4OnAChild", kFramed | WS_SYSMENU, false, true, "key Alt+F4\n", 1},
        {"F4Alone", kFramed | WS_SYSMENU, false, false, "key F4\n", 0},
        {"AltF4WithoutCloseBox", kFramed, false, false, "key Alt+F4\n", 0},
        {"Desktop", kFramed | WS_SYSMENU, false, false, "", 1},
        {"DesktopWithoutCloseBox", WS_POPUP | WS_VISIBLE, false, false, "", 0},
        {"DesktopWhileDisabled", kFramed | WS_SYSMENU, true, false, "", 0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.keys);
        WNDCLASSA wc{};
        wc.lpfnWndProc = CountCloses;
        wc.lpszClassName = "Closable";
        // Every case registers the same class and must succeed, so no registration may survive
        // from the previous case's session.
        ASSERT_NE(RegisterClassA(&wc), 0);
        HWND window = CreateWindowExA(0, "Closable", "Closable", c.style, 50, 50, 300, 200, nullptr,
                                      nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        HWND button = CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE, 10, 10, 80, 24,
                                      window, nullptr, nullptr, nullptr);
        // With the focus on the button the keys go to the child, yet the close has to be counted
        // by the window around it.
        SetFocus(c.focusChild ? button : window);
        if (c.disabled) EnableWindow(window, FALSE);
        g_closes = 0;
        // Keys come from the script while the loop runs, but a desktop close has no step here and
        // is asked for directly. The loop afterwards delivers whatever that request posted.
        if (*c.keys == '\0') vorn::user::inputRouter().closeRequested(window);
        runLoop();
        EXPECT_EQ(g_closes, c.closes);
        EXPECT_TRUE(IsWindow(window)) << "the procedure decides what a close does";
    }
}

}  // namespace
