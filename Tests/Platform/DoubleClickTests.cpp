// Double clicks in the input routing: a second press of the same button soon and near enough on
// the same window comes as WM_LBUTTONDBLCLK (WM_RBUTTONDBLCLK) to a class with CS_DBLCLKS, and as
// a plain press to others.
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Win32.h"

namespace {

// Filled by the window procedure and emptied before each case, as all cases share it.
std::vector<std::string>& received() {
    static std::vector<std::string> log;
    return log;
}

LRESULT CALLBACK Logging_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The control ID tells the two windows apart: presses in the second carry the prefix "right ",
    // those in the first none. "right-button" names the mouse button instead.
    std::string who = GetDlgCtrlID(hwnd) == 2 ? "right " : "";
    if (msg == WM_LBUTTONDOWN) received().push_back(who + "down");
    if (msg == WM_LBUTTONDBLCLK) received().push_back(who + "double");
    if (msg == WM_RBUTTONDOWN) received().push_back(who + "right-button down");
    if (msg == WM_RBUTTONDBLCLK) received().push_back(who + "right-button double");
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Two windows side by side: (100, 100) to (150, 150) and (150, 100) to (200, 150), children of
// a parent that takes no clicks itself.
void makeWindows(UINT classStyle) {
    WNDCLASSA wc{};
    wc.style = classStyle;
    wc.lpfnWndProc = Logging_Proc;
    wc.lpszClassName = "Clicked";
    RegisterClassA(&wc);
    WNDCLASSA pc{};
    // The parent has the default procedure, so a press that fell to it would leave no entry in the
    // log.
    pc.lpfnWndProc = DefWindowProcA;
    pc.lpszClassName = "Holder";
    RegisterClassA(&pc);
    HWND holder = CreateWindowExA(0, "Holder", "", WS_POPUP | WS_VISIBLE, 100, 100, 100, 50,
                                  nullptr, nullptr, nullptr, nullptr);
    for (int id : {1, 2}) {
        // Window 1 sits at 0 and window 2 at 50 within the holder, which puts their border at x =
        // 150 on the screen. For a child window the menu argument carries the control ID.
        CreateWindowExA(0, "Clicked", "", WS_CHILD | WS_VISIBLE, (id - 1) * 50, 0, 50, 50, holder,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    }
}

// script is the mouse input the session plays, one command a line, with waits in milliseconds;
// presses is what the log must hold afterwards, in order.
struct Case {
    const char* name;
    UINT classStyle;
    std::string script;
    std::vector<std::string> presses;
};

TEST(DoubleClickTest, ComeForCsDblClksWithinTimeAndDistance) {
    // The waits of 450 and 600 in the cases lie on either side of this limit.
    EXPECT_EQ(GetDoubleClickTime(), 500u);
    // Two pixels off on both axes still count, three on one do not. From 149 to 150 is a single
    // pixel but crosses into the other window, so the window alone makes that press a first one. A
    // double click uses up its presses: the third starts a new pair and the fourth completes it. A
    // press of the other button in between also breaks the pair.
    const Case cases[] = {
        {"TwoQuickClicks", CS_DBLCLKS, "click 120 120\nclick 120 120\n", {"down", "double"}},
        {"WithinTheTime",
         CS_DBLCLKS,
         "click 120 120\nwait 450\nclick 120 120\n",
         {"down", "double"}},
        {"TooLate", CS_DBLCLKS, "click 120 120\nwait 600\nclick 120 120\n", {"down", "down"}},
        {"TwoPixelsAway", CS_DBLCLKS, "click 120 120\nclick 122 118\n", {"down", "double"}},
        {"ThreePixelsAway", CS_DBLCLKS, "click 120 120\nclick 123 120\n", {"down", "down"}},
        {"TheThirdIsASingleAgain",
         CS_DBLCLKS,
         "click 120 120\nclick 120 120\nclick 120 120\n",
         {"down", "double", "down"}},
        {"FourMakeTwoDoubles",
         CS_DBLCLKS,
         "click 120 120\nclick 120 120\nclick 120 120\nclick 120 120\n",
         {"down", "double", "down", "double"}},
        {"AnotherWindowStartsAfresh",
         CS_DBLCLKS,
         "click 149 120\nclick 150 120\n",
         {"down", "right down"}},
        {"WithoutTheClassStyle", 0, "click 120 120\nclick 120 120\n", {"down", "down"}},
        {"TheRightButtonToo",
         CS_DBLCLKS,
         "rclick 120 120\nrclick 120 120\n",
         {"right-button down", "right-button double"}},
        {"TheRightButtonWithoutTheClassStyle",
         0,
         "rclick 120 120\nrclick 120 120\n",
         {"right-button down", "right-button down"}},
        {"OnlyWithTheSameButton",
         CS_DBLCLKS,
         "click 120 120\nrclick 120 120\nclick 120 120\n",
         {"down", "right-button down", "down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        received().clear();
        // The class is registered anew for each case with that case's style, inside the session
        // just started.
        makeWindows(c.classStyle);
        // The loop runs until GetMessageA returns 0, which is its answer to WM_QUIT; the log is
        // compared only after that.
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
        EXPECT_EQ(received(), c.presses);
    }
}

}  // namespace
