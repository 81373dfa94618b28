// Message boxes: recorded, answered by script steps like any window, by default when the script
// runs out, and modal without stopping the rest of the program's messages.
#include <string>

#include "Harness.h"
#include "Platform/User/InputRouter.h"
#include "Platform/User/NonClient.h"
#include "Platform/User/WindowTable.h"
#include "Platform/Win32.h"

namespace {

// One run of the parameterised test: the box style, the script that answers the box, and the
// button id MessageBoxA must return. name becomes part of the gtest test name, so it has to be
// unique and hold only letters and digits.
struct AnswerCase {
    const char* name;
    UINT style;
    std::string script;
    int expected;
};

class MessageBoxAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

// MessageBoxA returns only when the box has been answered, so the session with its script must
// exist before the call. After it, the opening record, the closing record and the return value are
// checked against the same case.
TEST_P(MessageBoxAnswerTest, ReturnsTheChosenButton) {
    const AnswerCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(c.script);
    EXPECT_EQ(MessageBoxA(nullptr, "Line one\nLine two", "Question", c.style), c.expected);

    auto opened = session.messageBoxes();
    // The ASSERT stops the test here when the count is wrong; opened[0] would otherwise read past
    // an empty vector.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].str("title"), "Question");
    EXPECT_EQ(opened[0].str("text"), "Line one\nLine two");
    EXPECT_EQ(opened[0].num("style"), c.style);
    auto closed = session.events("messagebox-closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].num("result"), c.expected);
    EXPECT_EQ(FindWindowA(nullptr, "Question"), nullptr) << "the box is gone";
    // The result alone does not prove that a step worked: ClickOnYes expects IDYES, which is also
    // the default button of MB_YESNOCANCEL. An empty error list closes that gap.
    EXPECT_TRUE(session.events("script-error").empty());
}

// The number after clickwin is the button's id, as 2 for IDCANCEL and 6 for IDYES. Several cases
// choose a default that differs from the expected answer: with MB_DEFBUTTON2 the default of
// MB_RETRYCANCEL is Cancel, so IDRETRY can only come from Alt+R.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxAnswerTest,
    ::testing::Values(AnswerCase{"NoScriptTakesTheDefault", MB_OK | MB_ICONEXCLAMATION, "", IDOK},
                      AnswerCase{"DefaultButtonTwo", MB_YESNO | MB_DEFBUTTON2, "", IDNO},
                      AnswerCase{"ClickOnCancel", MB_OKCANCEL, "clickwin Question 2\n", IDCANCEL},
                      AnswerCase{"ClickOnYes", MB_YESNOCANCEL, "clickwin Question 6\n", IDYES},
                      AnswerCase{"EnterTakesTheDefault", MB_RETRYCANCEL, "key Return\n", IDRETRY},
                      AnswerCase{"EscapeIsCancel", MB_OKCANCEL, "key Escape\n", IDCANCEL},
                      AnswerCase{"EscapeIsOkWhenOkIsAlone", MB_OK, "key Escape\n", IDOK},
                      AnswerCase{"EscapeDoesNothingWithoutCancel", MB_YESNO | MB_DEFBUTTON2,
                                 "key Escape\nclickwin Question 6\n", IDYES},
                      AnswerCase{"PressOffTheButtonDoesNotClick", MB_OKCANCEL,
                                 "wait 10\nclickwin Question 0xFFFF\nkey Escape\n", IDCANCEL},
                      AnswerCase{"TheLetterOfNo", MB_YESNO, "type n\n", IDNO},
                      AnswerCase{"AltAndTheLetterOfRetry", MB_RETRYCANCEL | MB_DEFBUTTON2,
                                 "key Alt+R\n", IDRETRY},
                      AnswerCase{"ALetterNoButtonHasDoesNothing", MB_YESNOCANCEL,
                                 "type c\nkey Alt+X\nkey Escape\n", IDCANCEL}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A timer procedure gets no user pointer, so the count is a global that the test resets before it
// sets the timer.
int g_ticks = 0;
void CALLBACK CountTicks(HWND, UINT, UINT_PTR, DWORD) {
    ++g_ticks;
}

TEST(MessageBoxModalTest, TimersRunAndTheOwnerIsDisabledWhileTheBoxIsOpen) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wait 1000\nkey Return\n");
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Owner";
    RegisterClassA(&wc);
    HWND owner = CreateWindowExA(0, "Owner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    g_ticks = 0;
    // With a null window the id argument is ignored and a thread timer is made. CountTicks runs
    // only when some loop dispatches its WM_TIMER, and here that is the loop inside MessageBoxA.
    SetTimer(nullptr, 0, 100, CountTicks);

    EXPECT_EQ(MessageBoxA(owner, "Text", "Modal", MB_OK), IDOK);
    // The wait of 1000 ms holds ten periods of 100 ms. The tick due at 1000 itself counts, so it
    // must come before Return closes the box.
    EXPECT_EQ(g_ticks, 10);
    EXPECT_TRUE(IsWindowEnabled(owner));

    auto created = session.events("window");
    bool boxSeen = false;
    for (const auto& e : created) {
        // The owner is a top-level window too and has its own create record, so the box is picked
        // out by its title.
        if (e.str("op") == "create" && e.str("name") == "Modal") {
            boxSeen = true;
            RECT r = std::get<RECT>(e.find("rect")->value);
            EXPECT_GT(r.right - r.left, 0);
            EXPECT_GE(r.left, 0);
            EXPECT_LE(r.right, 1024) << "centred on the screen";
        }
    }
    EXPECT_TRUE(boxSeen);
}

}  // namespace

namespace {

// A press and release on the caption's close box of the open box, from inside its modal loop.
void CALLBACK PressCloseBox(HWND, UINT, UINT_PTR id, DWORD) {
    // The timer repeats every 50 ms. Killing it first makes this a single click.
    KillTimer(nullptr, id);
    HWND box = FindWindowA(nullptr, "Closing");
    vorn::user::Window* window = vorn::user::windows().find(box);
    // In a callback ASSERT_NE returns from the callback only; the modal loop and the test body go
    // on.
    ASSERT_NE(window, nullptr);
    RECT close = vorn::user::closeBox(*window);
    ASSERT_GT(close.right, close.left) << "a captioned box has a close box";
    // The close box is given relative to the window's corner, so the window's position is added to
    // reach the screen point at its centre.
    POINT p{window->rect.left + (close.left + close.right) / 2,
            window->rect.top + (close.top + close.bottom) / 2};
    auto& router = vorn::user::inputRouter();
    // Move, press and release use the same point, so the release lands on the part that was
    // pressed.
    router.mouse(vorn::host::MouseAction::Move, p);
    router.mouse(vorn::host::MouseAction::Press, p);
    router.mouse(vorn::host::MouseAction::Release, p);
}

TEST(MessageBoxCloseBoxTest, TheCloseBoxAnswersAsEscape) {
    struct Case {
        UINT style;
        int expected;
    };
    for (const Case& c : {Case{MB_OKCANCEL, IDCANCEL}, Case{MB_OK, IDOK}}) {
        vorn::test::TempDir dir;
        // The waits keep the box open on the virtual clock past 50 ms, when PressCloseBox is due.
        // Each case has its own session, so no box or timer carries over to the next.
        vorn::test::HeadlessSession session("wait 100\nwait 100\n");
        SetTimer(nullptr, 0, 50, PressCloseBox);
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Closing", c.style), c.expected);
    }
}

}  // namespace
