// The mouse buttons in the input routing: each button's messages to the window under the pointer
// or to the capture, with the MK_ flags of the buttons and keys held; activation by any button
// as by the left one; the right button on a caption as a non-client message.
#include <vector>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

using vorn::host::MouseAction;
using vorn::host::MouseButton;

// The defaulted comparison covers all four fields, so comparing two logs checks window, message,
// flags and position together with their order.
struct Received {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;

    bool operator==(const Received&) const = default;
};

std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// What the logging windows answer to WM_MOUSEACTIVATE.
LRESULT& mouseActivateAnswer() {
    static LRESULT answer = MA_ACTIVATE;
    return answer;
}

bool isMouseMessage(UINT msg) {
    // The range runs from WM_MOUSEMOVE through the down, up and double-click messages of the left,
    // right and middle buttons. WM_NCMOUSEMOVE is left out, so a move over a caption leaves
    // nothing in the log.
    return (msg >= WM_MOUSEMOVE && msg <= WM_MBUTTONDBLCLK) || msg == WM_NCRBUTTONDOWN ||
           msg == WM_NCRBUTTONUP || msg == WM_MOUSEACTIVATE;
}

LRESULT CALLBACK Logging_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (isMouseMessage(msg)) received().push_back({hwnd, msg, wParam, lParam});
    // WM_MOUSEACTIVATE is logged and then answered from the setting, without DefWindowProcA, so a
    // test decides alone whether the window is activated and whether it gets the press.
    if (msg == WM_MOUSEACTIVATE) return mouseActivateAnswer();
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A plain popup has no frame, so its client area starts at x, y. A window shown last becomes the
// active one, which the tests use to choose who is active.
HWND makeWindow(int x, int y, DWORD style = WS_POPUP) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Logging_Proc;
    wc.lpszClassName = "Pad";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "Pad", "", style | WS_VISIBLE, x, y, 100, 100, nullptr, nullptr,
                           nullptr, nullptr);
}

class MouseButtonTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        received().clear();
        mouseActivateAnswer() = MA_ACTIVATE;
    }

    vorn::user::InputRouter& router = vorn::user::inputRouter();
};

// One piece of input and the message it brings, if any.
struct Input {
    // The button matters for Press and Release only, the virtual key for KeyDown and KeyUp only.
    // Table rows for keys stop after the key, which leaves msg at 0.
    enum What { Move, Press, Release, KeyDown, KeyUp } what;
    MouseButton button = MouseButton::Left;
    UINT virtualKey = 0;
    UINT msg = 0;  // 0: no mouse message
    WPARAM keys = 0;
};

TEST_F(MouseButtonTest, EachButtonComesWithTheFlagsOfWhatIsHeld) {
    HWND pad = makeWindow(100, 100);
    using B = MouseButton;
    // A press counts its own button among the flags and a release no longer does. When the right
    // button goes up with the left one and Shift held, the flags are MK_LBUTTON | MK_SHIFT. Key
    // rows bring no mouse message but change the flags of the rows after them.
    const Input inputs[] = {
        {Input::Move, B::Left, 0, WM_MOUSEMOVE, 0},
        {Input::Press, B::Left, 0, WM_LBUTTONDOWN, MK_LBUTTON},
        {Input::Press, B::Right, 0, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON},
        {Input::KeyDown, B::Left, VK_SHIFT},
        {Input::Move, B::Left, 0, WM_MOUSEMOVE, MK_LBUTTON | MK_RBUTTON | MK_SHIFT},
        {Input::Release, B::Right, 0, WM_RBUTTONUP, MK_LBUTTON | MK_SHIFT},
        {Input::KeyUp, B::Left, VK_SHIFT},
        {Input::KeyDown, B::Left, VK_CONTROL},
        {Input::Press, B::Middle, 0, WM_MBUTTONDOWN, MK_LBUTTON | MK_MBUTTON | MK_CONTROL},
        {Input::KeyUp, B::Left, VK_CONTROL},
        {Input::Release, B::Middle, 0, WM_MBUTTONUP, MK_LBUTTON},
        {Input::Release, B::Left, 0, WM_LBUTTONUP, 0},
        {Input::Press, B::Right, 0, WM_RBUTTONDOWN, MK_RBUTTON},
        {Input::Release, B::Right, 0, WM_RBUTTONUP, 0},
    };
    POINT at{120, 130};
    std::vector<Received> expected;
    for (const Input& input : inputs) {
        switch (input.what) {
            case Input::Move: router.mouse(MouseAction::Move, at); break;
            case Input::Press: router.mouse(MouseAction::Press, at, input.button); break;
            case Input::Release: router.mouse(MouseAction::Release, at, input.button); break;
            case Input::KeyDown: router.key(input.virtualKey, true, {}); break;
            case Input::KeyUp: router.key(input.virtualKey, false, {}); break;
        }
        // The pad's corner is at 100, 100, so the pointer at 120, 130 is at 20, 30 in its client
        // area.
        if (input.msg != 0) expected.push_back({pad, input.msg, input.keys, MAKELPARAM(20, 30)});
    }
    // The log is compared only after all input has been routed, when no button is held any more.
    // The flags must therefore be those of the moment of input, not of the delivery.
    session.pump();
    EXPECT_EQ(received(), expected);
}

TEST_F(MouseButtonTest, TheCaptureTakesEveryButton) {
    HWND captor = makeWindow(100, 100);
    HWND other = makeWindow(300, 100);  // the active window
    // The capture goes to the window that is neither active nor under the pointer, so nothing but
    // the capture can explain its getting the messages.
    SetCapture(captor);
    POINT overOther{310, 150};
    router.mouse(MouseAction::Press, overOther, MouseButton::Right);
    router.mouse(MouseAction::Release, overOther, MouseButton::Right);
    router.mouse(MouseAction::Press, overOther, MouseButton::Middle);
    router.mouse(MouseAction::Release, overOther, MouseButton::Middle);
    ReleaseCapture();
    // With the capture released, the same point belongs to the window under it, at 310 - 300 = 10
    // and 150 - 100 = 50.
    router.mouse(MouseAction::Press, overOther, MouseButton::Right);
    session.pump();
    // Positions are relative to the captor even outside it: 310 - 100 = 210 lies beyond its width
    // of 100.
    LPARAM fromCaptor = MAKELPARAM(210, 50);
    EXPECT_EQ(received(), (std::vector<Received>{
                              {captor, WM_RBUTTONDOWN, MK_RBUTTON, fromCaptor},
                              {captor, WM_RBUTTONUP, 0, fromCaptor},
                              {captor, WM_MBUTTONDOWN, MK_MBUTTON, fromCaptor},
                              {captor, WM_MBUTTONUP, 0, fromCaptor},
                              {other, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 50)},
                          }));
}

TEST(MouseActivationTest, AnyButtonActivatesAsTheLeftDoes) {
    // The answer decides two separate things: whether the window becomes active and whether the
    // press reaches it. The four MA_ values used cover the four combinations.
    struct Case {
        MouseButton button;
        UINT down;
        LRESULT answer;
        bool activates;
        bool pressArrives;
    };
    const Case cases[] = {
        {MouseButton::Left, WM_LBUTTONDOWN, MA_ACTIVATE, true, true},
        {MouseButton::Right, WM_RBUTTONDOWN, MA_ACTIVATE, true, true},
        {MouseButton::Right, WM_RBUTTONDOWN, MA_ACTIVATEANDEAT, true, false},
        {MouseButton::Right, WM_RBUTTONDOWN, MA_NOACTIVATE, false, true},
        {MouseButton::Right, WM_RBUTTONDOWN, MA_NOACTIVATEANDEAT, false, false},
        {MouseButton::Middle, WM_MBUTTONDOWN, MA_ACTIVATE, true, true},
        {MouseButton::Middle, WM_MBUTTONDOWN, MA_NOACTIVATEANDEAT, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "message " << c.down << ", answer " << c.answer);
        // A fresh session for each case makes sure that neither windows nor activation carry over
        // from the case before.
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        received().clear();
        mouseActivateAnswer() = c.answer;
        HWND back = makeWindow(100, 100);
        // Made last, so it is active. It starts at x 300 and leaves the point 150, 150 to the
        // window behind.
        HWND front = makeWindow(300, 100);
        ASSERT_EQ(GetActiveWindow(), front);
        auto& router = vorn::user::inputRouter();
        router.mouse(MouseAction::Press, POINT{150, 150}, c.button);
        router.mouse(MouseAction::Release, POINT{150, 150}, c.button);
        session.pump();
        EXPECT_EQ(GetActiveWindow(), c.activates ? back : front);
        ASSERT_FALSE(received().empty());
        // The question must come before the press. Its wParam is the top-level window, and its
        // lParam holds the hit code in the low word and the button's message in the high word.
        EXPECT_EQ(received()[0], (Received{back, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(back),
                                           MAKELPARAM(HTCLIENT, c.down)}));
        bool pressArrived = false;
        for (const Received& r : received()) pressArrived = pressArrived || r.msg == c.down;
        EXPECT_EQ(pressArrived, c.pressArrives);
        // For each of the three buttons the up message is numbered one above the down message.
        // Eating a press must not eat its release.
        EXPECT_EQ(received().back().msg, c.down + 1) << "the release comes all the same";
    }
}

TEST_F(MouseButtonTest, TheRightButtonOnACaptionIsNonClient) {
    HWND framed = makeWindow(100, 100, WS_OVERLAPPED | WS_CAPTION);
    RECT frame;
    GetWindowRect(framed, &frame);
    POINT client{0, 0};
    ClientToScreen(framed, &client);
    ASSERT_GT(client.y, frame.top + 2) << "a caption above the client area";
    // The point is worked out from the window's real frame: halfway between its top and the top of
    // the client area, so it stays in the caption whatever the caption's height.
    POINT onCaption{frame.left + 20, (frame.top + client.y) / 2};
    router.mouse(MouseAction::Move, onCaption);
    router.mouse(MouseAction::Press, onCaption, MouseButton::Right);
    router.mouse(MouseAction::Release, onCaption, MouseButton::Right);
    session.pump();
    // Non-client messages carry the hit code instead of MK_ flags and a position on the screen
    // instead of one in the client area.
    LPARAM screen = MAKELPARAM(onCaption.x, onCaption.y);
    EXPECT_EQ(received(), (std::vector<Received>{{framed, WM_NCRBUTTONDOWN, HTCAPTION, screen},
                                                 {framed, WM_NCRBUTTONUP, HTCAPTION, screen}}));
}

}  // namespace
