// GetKeyState: the keyboard as the thread has read it, key message by key message, with the
// toggle each press flips; and the system key messages of keys pressed with Alt.
#include <string>
#include <tuple>
#include <vector>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

// Sends key presses to a window and checks what GetKeyState and the kinds of key message report
// along the way. The presses come either from a headless session's script, read by a GetMessageA
// loop that ends at WM_QUIT, or from direct calls to the input router, after which the test takes
// the messages with PeekMessageA. The window procedures note what they see in globals while
// messages are dispatched. A test that compares such a global has to clear it before its loop
// starts and read it after the loop ends.
std::vector<bool> g_shiftAtTab;

LRESULT CALLBACK Keys_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Sampled during dispatch because the state follows the messages read so far: once the loop is
    // over Shift is up again. The high bit means down, which makes the returned SHORT negative.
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

// There is no TranslateMessage here, so a script run this way gives key messages but no
// characters.
void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
}

TEST(KeyStateTest, ShiftIsDownForTheKeysPressedWhileItIsHeld) {
    vorn::test::TempDir dir;
    // The third Tab shows that Shift's release was read before it; a Shift left down would give
    // true for the last entry.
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
    router.key(VK_CONTROL, true, {});
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "not yet read from the queue";
    MSG msg;
    // Whatever the window's creation left comes first.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE) && msg.message != WM_KEYDOWN) {
        // Takes off the message just looked at. The loop condition stops with the key message
        // still queued, so that the checks below can look at it before taking it.
        PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
        DispatchMessageA(&msg);
    }
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "looked at, not taken";
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    // The low bit is the toggle: this first press turned it from 0 to 1.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 1);
    router.key(VK_CONTROL, true, {});  // held: repeats do not toggle again
    router.key(VK_CONTROL, false, {});
    router.key(VK_CONTROL, true, {});
    router.key(VK_CONTROL, false, {});
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    // After the first press the bit is 1. The repeat and the release leave it at 1, the second
    // real press flips it to 0, and the last release keeps it there. Had the repeat counted, the
    // bit would end at 1.
    EXPECT_EQ(GetKeyState(VK_CONTROL) & 1, 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0) << "untouched keys are up and untoggled";
    // Neither -1 nor 0x1234 is one of the 256 virtual key codes; such codes must give 0.
    EXPECT_EQ(GetKeyState(-1), 0);
    EXPECT_EQ(GetKeyState(0x1234), 0);
}

}  // namespace

namespace {

// Each key and character message the window gets: the message, its code, and whether lParam
// says Alt was held.
using KeyLog = std::vector<std::tuple<UINT, WPARAM, bool>>;
KeyLog g_keyLog;

LRESULT CALLBACK KeyLog_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Each range covers key down, key up and character, and stops short of the dead character
    // message that follows it.
    if ((msg >= WM_KEYDOWN && msg <= WM_CHAR) || (msg >= WM_SYSKEYDOWN && msg <= WM_SYSCHAR)) {
        g_keyLog.emplace_back(msg, wParam, (lParam & (1 << 29)) != 0);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(SystemKeyTest, KeysWithAltAreSystemKeysAndTypeSystemCharacters) {
    struct Case {
        std::string script;
        KeyLog log;
    };
    // Alt's release is a system key only when no other key came between: "key Alt" ends in
    // WM_SYSKEYUP, "key Alt+A" in WM_KEYUP. Either way the Alt flag is already clear on it. F10 is
    // a system key without Alt, so its flag stays false. With Control, A types character 1, its
    // place in the alphabet.
    const Case cases[] = {
        {"key A\n", {{WM_KEYDOWN, 'A', false}, {WM_CHAR, 'a', false}, {WM_KEYUP, 'A', false}}},
        {"key Alt+A\n",
         {{WM_SYSKEYDOWN, VK_MENU, true},
          {WM_SYSKEYDOWN, 'A', true},
          {WM_SYSCHAR, 'a', true},
          {WM_SYSKEYUP, 'A', true},
          {WM_KEYUP, VK_MENU, false}}},
        {"key Alt\n", {{WM_SYSKEYDOWN, VK_MENU, true}, {WM_SYSKEYUP, VK_MENU, false}}},
        {"key Shift+Alt+A\n",
         {{WM_KEYDOWN, VK_SHIFT, false},
          {WM_SYSKEYDOWN, VK_MENU, true},
          {WM_SYSKEYDOWN, 'A', true},
          {WM_SYSCHAR, 'A', true},
          {WM_SYSKEYUP, 'A', true},
          {WM_KEYUP, VK_MENU, false},
          {WM_KEYUP, VK_SHIFT, false}}},
        // Control with Alt is AltGr: ordinary keys.
        {"key Control+Alt+A\n",
         {{WM_KEYDOWN, VK_CONTROL, false},
          {WM_KEYDOWN, VK_MENU, true},
          {WM_KEYDOWN, 'A', true},
          {WM_CHAR, 1, true},
          {WM_KEYUP, 'A', true},
          {WM_KEYUP, VK_MENU, false},
          {WM_KEYUP, VK_CONTROL, false}}},
        {"key F10\n", {{WM_SYSKEYDOWN, VK_F1 + 9, false}, {WM_SYSKEYUP, VK_F1 + 9, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        WNDCLASSA wc{};
        wc.lpfnWndProc = KeyLog_Proc;
        wc.lpszClassName = "KeyLogWindow";
        RegisterClassA(&wc);
        HWND hwnd = CreateWindowExA(0, "KeyLogWindow", "Log", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        SetFocus(hwnd);
        // Cleared after the window is created and focused, so that the log holds just what the
        // loop below dispatches.
        g_keyLog.clear();
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            // Makes the character messages in the expected logs; they are read after the key's
            // press and before its release.
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        EXPECT_EQ(g_keyLog, c.log);
    }
}

TEST(SystemKeyTest, AltIsLetGoWhenTheKeyboardGoesToAnotherProgram) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND hwnd = makeWindow();
    auto& router = vorn::user::inputRouter();
    router.key(VK_MENU, true, {});
    // The keyboard leaves while Alt is down and no release is sent. If Alt still counted as held
    // after the return, the A below would arrive as WM_SYSKEYDOWN.
    router.focus(hwnd, false);
    router.focus(hwnd, true);
    SetFocus(hwnd);
    router.key('A', true, U"a");
    MSG msg;
    // Zero is neither key message, so the final check also fails if no press of A arrives.
    UINT last = 0;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        bool keyDown = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
        if (keyDown && msg.wParam == 'A') last = msg.message;
        DispatchMessageA(&msg);
    }
    EXPECT_EQ(last, static_cast<UINT>(WM_KEYDOWN)) << "Alt's release was never seen here";
}

}  // namespace
