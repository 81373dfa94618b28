// GetKeyState: the keyboard as the thread has read it, key message by key message, with the
// toggle each press flips.
#include <vector>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

std::vector<bool> g_shiftAtTab;

LRESULT CALLBACK Keys_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_KEYDOWN && wParam == VK_TAB) g_shiftAtTab.push_back(GetKeyState(VK_SHIFT) < 0);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND makeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Keys_Proc;
    wc.lpszClassName = "KeyStateWindow";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "KeyStateWindow", "Keys", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                nullptr, nullptr, nullptr, nullptr);
    SetFocus(hwnd);
    return hwnd;
}

void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
}

TEST(KeyStateTest, ShiftIsDownForTheKeysPressedWhileItIsHeld) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("key Tab\nkey Shift+Tab\nkey Tab\n");
    g_shiftAtTab.clear();
    makeWindow();
    runScript();
    EXPECT_EQ(g_shiftAtTab, (std::vector<bool>{false, true, false}));
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST(KeyStateTest, AKeyChangesWhenItsMessageIsTakenAndEachPressToggles) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    makeWindow();
    auto& router = vorn::user::inputRouter();
    router.key(VK_CONTROL, true);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "not yet read from the queue";
    MSG msg;
    // Whatever the window's creation left comes first.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_KEYDOWN) {
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageA(&msg);
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "looked at, not taken";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 1);
    router.key(VK_CONTROL, true);  // held: repeats do not toggle again
    router.key(VK_CONTROL, false);
    router.key(VK_CONTROL, true);
    router.key(VK_CONTROL, false);
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "untouched keys are up and untoggled";
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(0x1234), 0);
}

}  // namespace
