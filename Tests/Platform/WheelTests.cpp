// The mouse wheel: WM_MOUSEWHEEL to the focus window wherever the pointer is, with the turn, the
// keys held and the screen point; a window that does not take it passes it up to its parent;
// a focused list box scrolls with the pointer elsewhere in its parent.
#include <algorithm>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

using vorn::host::MouseAction;
using vorn::host::MouseButton;

struct Wheel {
    HWND hwnd;  // the window that saw it
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const Wheel&) const = default;
};

std::vector<Wheel>& wheels() {
    static std::vector<Wheel> log;
    return log;
}

// The window that takes the wheel itself; the others pass it on.
HWND& taker() {
    static HWND hwnd = nullptr;
    return hwnd;
}

LRESULT CALLBACK Wheel_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSEWHEEL) {
        wheels().push_back({hwnd, wParam, lParam});
        if (hwnd == taker()) return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A fresh log and the class of windows that keep it.
void startLog() {
    wheels().clear();
    taker() = nullptr;
    WNDCLASSA wc{};
    wc.lpfnWndProc = Wheel_Proc;
    wc.lpszClassName = "WheelWin";
    RegisterClassA(&wc);
}

HWND makeChild(HWND parent, int x, int y) {
    return CreateWindowExA(0, "WheelWin", "", WS_CHILD | WS_VISIBLE, x, y, 40, 40, parent, nullptr,
                           nullptr, nullptr);
}

HWND makeTopLevel(int x, int y, HWND owner = nullptr) {
    return CreateWindowExA(0, "WheelWin", "", WS_POPUP | WS_VISIBLE, x, y, 100, 100, owner, nullptr,
                           nullptr, nullptr);
}

WPARAM wheelParam(WORD keys, int delta) {
    return MAKEWPARAM(keys, static_cast<WORD>(static_cast<SHORT>(delta)));
}

void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
}

TEST(WheelTest, GoesToTheFocusWindowWithTheTurnAndTheScreenPoint) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wheel 330 140 -120\nwheel 5 6 240\n");
    startLog();
    HWND holder = makeTopLevel(100, 100);
    HWND focused = makeChild(holder, 10, 10);
    HWND other = makeTopLevel(300, 100);
    makeChild(other, 10, 10);  // under the pointer of the first turn
    taker() = focused;
    SetForegroundWindow(holder);
    SetFocus(focused);
    runScript();
    EXPECT_EQ(wheels(), (std::vector<Wheel>{{focused, wheelParam(0, -120), MAKELPARAM(330, 140)},
                                            {focused, wheelParam(0, 240), MAKELPARAM(5, 6)}}));
    POINT cursor{};
    GetCursorPos(&cursor);
    EXPECT_EQ(cursor.x, 5) << "the pointer moved there first";
    EXPECT_EQ(cursor.y, 6);
}

TEST(WheelTest, CarriesTheButtonsAndKeysHeld) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    startLog();
    HWND window = makeTopLevel(100, 100);
    SetFocus(window);
    auto& router = vorn::user::inputRouter();
    router.key(VK_CONTROL, true, {});
    router.mouse(MouseAction::Press, POINT{150, 150}, MouseButton::Middle);
    router.wheel(POINT{150, 150}, WHEEL_DELTA);
    router.mouse(MouseAction::Release, POINT{150, 150}, MouseButton::Middle);
    router.key(VK_CONTROL, false, {});
    router.wheel(POINT{150, 150}, -3 * WHEEL_DELTA);
    session.pump();
    LPARAM at = MAKELPARAM(150, 150);
    EXPECT_EQ(wheels(), (std::vector<Wheel>{{window, wheelParam(MK_CONTROL | MK_MBUTTON, 120), at},
                                            {window, wheelParam(0, -360), at}}));
}

// A child that does not take the wheel passes it to its parent, and so on up to a top-level
// window, which passes it to no one: not to its owner either.
TEST(WheelTest, AWheelNotTakenClimbsToTheTopLevelWindow) {
    enum Name { Top, Child, Grandchild, Sibling, Owned, None };
    struct Case {
        const char* name;
        Name focus;
        Name taker;
        std::vector<Name> seen;
    };
    const Case cases[] = {
        {"NoOneTakesIt", Grandchild, None, {Grandchild, Child, Top}},
        {"TheParentTakesIt", Grandchild, Child, {Grandchild, Child}},
        {"TheFocusTakesIt", Grandchild, Grandchild, {Grandchild}},
        {"TheChildBesideTheFocusIsNotAsked", Sibling, None, {Sibling, Top}},
        {"AnOwnedWindowKeepsItFromItsOwner", Owned, None, {Owned}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        startLog();
        HWND windows[None + 1] = {};
        windows[Top] = makeTopLevel(100, 100);
        windows[Child] = makeChild(windows[Top], 0, 0);
        windows[Grandchild] = makeChild(windows[Child], 0, 0);
        windows[Sibling] = makeChild(windows[Top], 50, 50);
        windows[Owned] = makeTopLevel(300, 100, windows[Top]);
        taker() = windows[c.taker];
        SetForegroundWindow(windows[c.focus]);
        SetFocus(windows[c.focus]);
        vorn::user::inputRouter().wheel(POINT{150, 150}, -WHEEL_DELTA);
        session.pump();
        std::vector<HWND> expected;
        for (Name name : c.seen) expected.push_back(windows[name]);
        std::vector<HWND> seen;
        for (const Wheel& wheel : wheels()) {
            seen.push_back(wheel.hwnd);
            EXPECT_EQ(wheel.wParam, wheelParam(0, -120)) << "passed on as it came";
            EXPECT_EQ(wheel.lParam, MAKELPARAM(150, 150));
        }
        EXPECT_EQ(seen, expected);
    }
}

// A list box with the focus beside a button in a plain parent: the pointer over the button or
// off every window, the wheel scrolls the list box; with the focus on the button it does not.
TEST(ListBoxWheelTest, AFocusedListBoxScrollsWithThePointerElsewhere) {
    struct Case {
        const char* name;
        int focus;  // control id
        std::string script;
        int notchesDown;
    };
    constexpr int kList = 1;
    constexpr int kButton = 2;
    const Case cases[] = {
        {"OverTheButton", kList, "wheel 250 120 -120\n", 1},
        {"TwoDownOneUp", kList, "wheel 250 120 -120\nwheel 250 120 -120\nwheel 250 120 120\n", 1},
        {"OffEveryWindow", kList, "wheel 900 700 -120\n", 1},
        {"UpAtTheTop", kList, "wheel 250 120 120\n", 0},
        {"TheButtonHasTheFocus", kButton, "wheel 150 130 -120\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "Panel";
        RegisterClassA(&wc);
        HWND panel = CreateWindowExA(0, "Panel", "", WS_POPUP | WS_VISIBLE, 100, 100, 200, 150,
                                     nullptr, nullptr, nullptr, nullptr);
        HWND list = CreateWindowExA(
            0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 10, 10,
            100, 80, panel, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kList)), nullptr,
            nullptr);
        CreateWindowExA(0, "BUTTON", "Other", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 120, 10, 60,
                        24, panel, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButton)), nullptr,
                        nullptr);
        for (int i = 0; i < 30; ++i) {
            std::string item = "Item " + std::to_string(i);
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        }
        // Three rows a notch, unless fewer fit.
        RECT client;
        GetClientRect(list, &client);
        auto rows = static_cast<int>(client.bottom / SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        ASSERT_GT(rows, 0);
        SetFocus(GetDlgItem(panel, c.focus));
        ASSERT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), 0);
        runScript();
        EXPECT_EQ(SendMessageA(list, LB_GETTOPINDEX, 0, 0), c.notchesDown * std::min(3, rows));
    }
}

}  // namespace
