// The caret's blink: GetCaretBlinkTime follows the desktop (Windows' 530 ms on the headless one)
// unless the program sets its own, and a focused EDIT control's caret goes off and on at that
// rate, showing again at once whenever the user types.
#include "Harness.h"
#include "Pixels.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

struct Field {
    HWND parent;
    HWND edit;
};

Field makeField() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = "BlinkParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "BlinkParent", "Blink", WS_POPUP | WS_VISIBLE, 100, 100, 240,
                                  60, nullptr, nullptr, nullptr, nullptr);
    HWND edit =
        CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10,
                        10, 200, 24, parent, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    return {parent, edit};
}

// Whether the caret shows: the only ink of a field that holds no more than blanks.
bool caretShows(HWND edit) {
    RECT client;
    GetClientRect(edit, &client);
    return vorn::test::countPixels(edit, client, GetSysColor(COLOR_WINDOWTEXT)) > 0;
}

// The virtual clock runs for a while that the script allows.
constexpr const char* kTime = "wait 100000\n";

TEST(CaretBlinkTest, TheBlinkTimeIsTheDesktopsUnlessTheProgramSetsOne) {
    {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        EXPECT_EQ(GetCaretBlinkTime(), 530u);
        EXPECT_TRUE(SetCaretBlinkTime(250));
        EXPECT_EQ(GetCaretBlinkTime(), 250u);
    }
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    EXPECT_EQ(GetCaretBlinkTime(), 530u) << "held for the process, not beyond";
}

TEST(CaretBlinkTest, AFocusedFieldsCaretBlinksAndShowsAgainAtOnceWhenTyped) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(kTime);
    Field f = makeField();
    SetFocus(f.edit);
    session.pump();
    EXPECT_TRUE(caretShows(f.edit));
    vorn::test::HeadlessSession::letTimePass(520);
    EXPECT_TRUE(caretShows(f.edit)) << "530 ms on";
    vorn::test::HeadlessSession::letTimePass(20);
    EXPECT_FALSE(caretShows(f.edit)) << "then off";
    vorn::test::HeadlessSession::letTimePass(530);
    EXPECT_TRUE(caretShows(f.edit)) << "and on again";

    // At 1000 + 1370 a space (no ink beside the caret's) is typed: the caret shows for a whole
    // blink time from then.
    vorn::test::HeadlessSession::letTimePass(300);
    EXPECT_TRUE(caretShows(f.edit));
    vorn::user::inputRouter().key(VK_SPACE, true, U" ");
    vorn::user::inputRouter().key(VK_SPACE, false, {});
    session.pump();
    vorn::test::HeadlessSession::letTimePass(525);
    EXPECT_TRUE(caretShows(f.edit)) << "the blink due 530 ms after the last began again";
    vorn::test::HeadlessSession::letTimePass(10);
    EXPECT_FALSE(caretShows(f.edit));

    SetFocus(f.parent);
    session.pump();
    SetFocus(f.edit);
    session.pump();
    EXPECT_TRUE(caretShows(f.edit)) << "the focus comes back with the caret on";
}

TEST(CaretBlinkTest, TheFieldBlinksAtTheProgramsRateOrNotAtAll) {
    struct Case {
        UINT blink;
        unsigned after;
        bool shows;
    };
    for (const Case& c :
         {Case{200, 210, false}, Case{200, 410, true}, Case{INFINITE, 5000, true}}) {
        SCOPED_TRACE(c.blink);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(kTime);
        SetCaretBlinkTime(c.blink);
        Field f = makeField();
        SetFocus(f.edit);
        session.pump();
        vorn::test::HeadlessSession::letTimePass(c.after);
        EXPECT_EQ(caretShows(f.edit), c.shows);
        EXPECT_EQ(GetLastError(), 0u) << "no timer was killed that was not there";
    }
}

}  // namespace
