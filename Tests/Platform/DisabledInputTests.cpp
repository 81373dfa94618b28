// Input to a disabled window and to everything inside it: no mouse or key message arrives, and a
// click there activates and focuses nothing, so a modal box in front keeps the keys.
#include <vector>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

using vorn::host::MouseAction;

struct Received {
    HWND hwnd;
    UINT msg;
};

// Shared by the window procedure, which has no access to the fixture, and the tests. It outlives
// each test, so SetUp empties it.
std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// The mouse range ends just before WM_MOUSEWHEEL, and WM_MOUSEACTIVATE lies far below it, so both
// are named apart. The key range takes in WM_CHAR as well as the key messages.
bool isInput(UINT msg) {
    return (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) || msg == WM_MOUSEACTIVATE ||
           (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP) || msg == WM_MOUSEWHEEL;
}

// Records input and still hands every message on, so default handling such as activation on a
// click goes ahead.
LRESULT CALLBACK Logging_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isInput(msg)) received().push_back({hwnd, msg});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A top-level window with a box inside and a button inside the box, as the toolbar holds its
// buttons, and another top-level window standing for a modal box, active in front.
class DisabledInputTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        received().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Logging_Proc;
        wc.lpszClassName = "Logged";
        RegisterClassA(&wc);
        owner = CreateWindowExA(0, "Logged", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                nullptr, nullptr, nullptr, nullptr);
        // Positions are relative to the parent: the box starts at (10, 10) on the screen and the
        // button at (20, 20), reaching to (70, 70).
        box = CreateWindowExA(0, "Logged", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, owner,
                              nullptr, nullptr, nullptr);
        button = CreateWindowExA(0, "Logged", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, box,
                                 nullptr, nullptr, nullptr);
        front = CreateWindowExA(0, "Logged", "Front", WS_POPUP | WS_VISIBLE, 400, 0, 100, 100,
                                owner, nullptr, nullptr, nullptr);
        SetFocus(front);
        // Handles what creating and focusing the windows left in the queue, so that the log
        // emptied next holds only what a test causes.
        session.pump();
        received().clear();
    }

    void clickButton() {
        // Lies inside the button, its box and the owner alike, and well clear of the front window,
        // which begins at x = 400.
        POINT onButton{40, 40};
        router.mouse(MouseAction::Move, onButton);
        router.mouse(MouseAction::Press, onButton);
        router.mouse(MouseAction::Release, onButton);
        session.pump();
    }

public:
    // Public because the test names these as &DisabledInputTest::button, and C++ does not let a
    // derived class form such a pointer to a protected member.
    HWND owner = nullptr;
    HWND box = nullptr;
    HWND button = nullptr;
    HWND front = nullptr;
    vorn::user::InputRouter& router = vorn::user::inputRouter();
};

TEST_F(DisabledInputTest, AClickInsideADisabledWindowReachesNothingAndKeepsTheFocus) {
    struct Case {
        const char* disabled;
        // A pointer to member rather than a handle, so each case picks its window by name from the
        // fixture.
        HWND DisabledInputTest::*window;  // null: nothing disabled
    };
    const Case cases[] = {
        {"nothing", nullptr},
        {"the button", &DisabledInputTest::button},
        {"its box", &DisabledInputTest::box},
        {"the top-level window", &DisabledInputTest::owner},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disabled);
        // Restores the starting state for each case, since the first one, with nothing disabled,
        // makes the owner active.
        SetActiveWindow(front);
        SetFocus(front);
        received().clear();
        if (c.window != nullptr) EnableWindow(this->*c.window, FALSE);
        clickButton();
        // The control case: it proves that the same click does reach the log and moves activation
        // when no window is disabled, so the empty logs below mean something.
        if (c.window == nullptr) {
            ASSERT_FALSE(received().empty());
            EXPECT_EQ(received().front().msg, static_cast<UINT>(WM_MOUSEACTIVATE));
            EXPECT_EQ(received().back().msg, static_cast<UINT>(WM_LBUTTONUP));
            EXPECT_EQ(GetActiveWindow(), owner);
        } else {
            EXPECT_TRUE(received().empty()) << received().size() << " messages";
            EXPECT_EQ(GetActiveWindow(), front);
            EXPECT_EQ(GetFocus(), front);
            // Enabled again so that the next case has only its own window disabled.
            EnableWindow(this->*c.window, TRUE);
        }
    }
}

TEST_F(DisabledInputTest, KeysAndTheWheelDoNotReachAFocusInsideADisabledWindow) {
    SetActiveWindow(owner);
    // The button gets the focus while the owner is still enabled; only then is the owner disabled,
    // so the keys have a focus to go to.
    SetFocus(button);
    EnableWindow(owner, FALSE);
    router.key('A', true, U"a");
    router.key('A', false, {});
    router.wheel(POINT{40, 40}, 120);
    session.pump();
    EXPECT_TRUE(received().empty());

    // With the owner enabled the same key arrives, and at the button, which shows that disabling
    // had held the keys back without losing the focus.
    EnableWindow(owner, TRUE);
    router.key('A', true, U"a");
    session.pump();
    ASSERT_FALSE(received().empty());
    EXPECT_EQ(received()[0].msg, static_cast<UINT>(WM_KEYDOWN));
    for (const Received& r : received()) EXPECT_EQ(r.hwnd, button);
}

}  // namespace
