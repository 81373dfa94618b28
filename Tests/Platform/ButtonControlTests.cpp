// The BUTTON control: what an owner-drawn button tells its parent while the mouse presses, drags
// and releases it, when it clicks, and the classic push button's look in each state.
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

// The exact colours the pixel checks expect: white and light for lit edges, shadow and black for
// dark ones. The face colour also serves as the background from which the label's ink is told
// apart.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(223, 223, 223);
constexpr int kButtonId = 0x123;

struct Drawn {
    HWND button;
    UINT action;
    UINT state;
};

// The window procedure only records here; the assertions run in the test body once the messages
// have been handled. Draws from both buttons land in one list in arrival order, so a test must
// filter by button.
struct ParentLog {
    std::vector<Drawn> drawn;
    std::vector<std::string> faults;  // what was wrong with a WM_DRAWITEM or WM_COMMAND
    int clicks = 0;
};

// One log for the whole process, since the window procedure gets no pointer of its own to a test.
// Each test must reset it before creating the panel, or it would count what an earlier test left
// behind.
ParentLog& parentLog() {
    static ParentLog log;
    return log;
}

// Checks every field a real parent relies on and notes the name of each wrong one. A WM_COMMAND
// with wrong fields still counts as a click, so the click count and the faults can fail
// separately.
LRESULT CALLBACK Parent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    ParentLog& log = parentLog();
    if (msg == WM_DRAWITEM) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        RECT client;
        // The item rectangle must be the whole client area for every action, even when only the
        // focus or the pressed state changed.
        GetClientRect(item->hwndItem, &client);
        if (item->CtlType != ODT_BUTTON) log.faults.push_back("CtlType");
        if (item->CtlID != static_cast<UINT>(GetDlgCtrlID(item->hwndItem)) || wParam != item->CtlID)
            log.faults.push_back("CtlID");
        if (GetParent(item->hwndItem) != hwnd) log.faults.push_back("hwndItem");
        if (GetObjectType(item->hDC) != OBJ_DC) log.faults.push_back("hDC");
        if (!EqualRect(&item->rcItem, &client)) log.faults.push_back("rcItem");
        log.drawn.push_back({item->hwndItem, item->itemAction, item->itemState});
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        auto button = reinterpret_cast<HWND>(lParam);
        if (HIWORD(wParam) != BN_CLICKED || LOWORD(wParam) != GetDlgCtrlID(button))
            log.faults.push_back("WM_COMMAND");
        ++log.clicks;
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A parent at (100, 100), 200 x 100, with buttons at (20, 20) and (120, 20), 80 x 30: on the
// screen the first spans 120..200 x 120..150.
struct Panel {
    HWND parent;
    HWND first;
    HWND second;
};

Panel makePanel(DWORD buttonStyle) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Parent_Proc;
    // Win32 takes a system colour as a class brush only as its index plus one, which keeps index 0
    // apart from a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ButtonParent";
    RegisterClassA(&wc);
    // A popup without a border has its client origin at the window's corner, so script points
    // convert directly: 160,135 is 40,15 inside the first button, 260,135 is the same spot in the
    // second, and 250,180 lies on the parent below both.
    HWND parent = CreateWindowExA(0, "ButtonParent", "Panel", WS_POPUP | WS_VISIBLE, 100, 100, 200,
                                  100, nullptr, nullptr, nullptr, nullptr);
    auto button = [&](int x, int id, const char* text) {
        // For a child window the menu argument carries the control's identifier, which comes back
        // in WM_DRAWITEM and WM_COMMAND.
        return CreateWindowExA(0, "BUTTON", text, WS_CHILD | WS_VISIBLE | buttonStyle, x, 20, 80,
                               30, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                               nullptr, nullptr);
    };
    return {parent, button(20, kButtonId, "First"), button(120, kButtonId + 1, "Second")};
}

// Pumps messages until WM_QUIT makes GetMessageA return 0, so the log is complete when this
// returns.
void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The expected draws cover the first button alone, but the clicks count both:
// "FocusMovesToTheOther" clicks each button once and expects 2.
struct OwnerDrawCase {
    const char* name;
    std::string script;
    std::vector<std::pair<UINT, UINT>> first;  // action and state drawn for the first button
    int clicks;
};

class OwnerDrawTest : public ::testing::TestWithParam<OwnerDrawCase> {};

constexpr UINT kFocus = ODS_FOCUS;
// A held button has the focus too, because the press gives it the focus before it is drawn
// selected.
constexpr UINT kHeld = ODS_SELECTED | ODS_FOCUS;

TEST_P(OwnerDrawTest, TellsTheParentWhatToDraw) {
    const OwnerDrawCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(c.script);
    parentLog() = ParentLog();
    Panel panel = makePanel(BS_OWNERDRAW);
    runScript();
    std::vector<std::pair<UINT, UINT>> first;
    for (const Drawn& d : parentLog().drawn) {
        if (d.button == panel.first) first.push_back({d.action, d.state});
    }
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(parentLog().clicks, c.clicks);
    // The message after the macro is evaluated only on failure, so front() is never called on an
    // empty list.
    EXPECT_TRUE(parentLog().faults.empty()) << parentLog().faults.front();
}

// The same four draws can end in a click or in none: what decides is whether the release falls on
// the button that was pressed. Dragging off draws it unselected, dragging back selects it again,
// and losing the focus adds a last focus draw with state 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerDrawTest,
    ::testing::Values(
        OwnerDrawCase{"PaintDrawsEverything", "", {{ODA_DRAWENTIRE, 0}}, 0},
        OwnerDrawCase{
            "PressAndRelease",
            "press 160 135\nrelease 160 135\n",
            {{ODA_DRAWENTIRE, 0}, {ODA_FOCUS, kFocus}, {ODA_SELECT, kHeld}, {ODA_SELECT, kFocus}},
            1},
        OwnerDrawCase{
            "DraggedOffAndReleased",
            "press 160 135\nmove 250 180\nrelease 250 180\n",
            {{ODA_DRAWENTIRE, 0}, {ODA_FOCUS, kFocus}, {ODA_SELECT, kHeld}, {ODA_SELECT, kFocus}},
            0},
        OwnerDrawCase{"DraggedOffAndBack",
                      "press 160 135\nmove 250 180\nmove 170 140\nrelease 170 140\n",
                      {{ODA_DRAWENTIRE, 0},
                       {ODA_FOCUS, kFocus},
                       {ODA_SELECT, kHeld},
                       {ODA_SELECT, kFocus},
                       {ODA_SELECT, kHeld},
                       {ODA_SELECT, kFocus}},
                      1},
        OwnerDrawCase{"ReleasedOverItWithoutAPress",
                      "press 250 180\nrelease 160 135\n",
                      {{ODA_DRAWENTIRE, 0}},
                      0},
        OwnerDrawCase{"FocusMovesToTheOther",
                      "click 160 135\nclick 260 135\n",
                      {{ODA_DRAWENTIRE, 0},
                       {ODA_FOCUS, kFocus},
                       {ODA_SELECT, kHeld},
                       {ODA_SELECT, kFocus},
                       {ODA_FOCUS, 0}},
                      2}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

class PushButtonTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        parentLog() = ParentLog();
        panel = makePanel(0);
        // The first paint must have happened before a test reads pixels.
        session.pump();
    }

    COLORREF at(int x, int y) const { return vorn::test::pixelAt(panel.first, x, y); }
    // Leaves out four pixels on each side of the 80 x 30 button, so neither the edges nor the
    // focus rectangle, three pixels in, counts as label ink.
    RECT label() const { return vorn::test::inkBox(panel.first, RECT{4, 4, 76, 26}, kFace); }

    Panel panel{};
};

TEST_F(PushButtonTest, LooksRaisedPushedDefaultAndFocused) {
    struct Probe {
        int x, y;
        COLORREF color;
    };
    struct Case {
        const char* name;
        DWORD style;
        bool pushed;
        bool focused;
        std::vector<Probe> probes;
        POINT labelShift;
    };
    // The default button's black frame pushes the raised edges in by one pixel: white moves from
    // 0,0 to 1,1 and light from 1,1 to 2,2. In the focused case, inverting the face gives 255 -
    // 192 = 63 on every other pixel.
    const Case cases[] = {
        {"Raised",
         BS_PUSHBUTTON,
         false,
         false,
         {{0, 0, kWhite},
          {1, 1, kLight},
          {78, 28, kShadow},
          {79, 29, kBlack},
          {79, 0, kBlack},
          {3, 3, kFace}},
         {0, 0}},
        {"Default",
         BS_DEFPUSHBUTTON,
         false,
         false,
         {{0, 0, kBlack}, {1, 1, kWhite}, {2, 2, kLight}, {78, 28, kBlack}, {79, 29, kBlack}},
         {0, 0}},
        {"Pushed",
         BS_PUSHBUTTON,
         true,
         false,
         {{0, 0, kBlack}, {1, 1, kShadow}, {2, 2, kFace}, {78, 28, kShadow}, {79, 29, kBlack}},
         {1, 1}},
        // The dotted focus rectangle inverts the face, three pixels in.
        {"Focused",
         BS_PUSHBUTTON,
         false,
         true,
         {{0, 0, kWhite}, {3, 3, RGB(63, 63, 63)}, {4, 3, kFace}, {5, 3, RGB(63, 63, 63)}},
         {0, 0}},
    };
    // Taken before any case changes the button, as the position from which each label shift is
    // measured.
    RECT raisedLabel = label();
    ASSERT_FALSE(IsRectEmpty(&raisedLabel));
    int middle = (raisedLabel.left + raisedLabel.right) / 2;
    EXPECT_LE(std::abs(middle - 40), 2) << "the label is centred";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SendMessageA(panel.first, BM_SETSTYLE, static_cast<WPARAM>(c.style), TRUE);
        // Sets the pushed look without the mouse, so no click is involved.
        SendMessageA(panel.first, BM_SETSTATE, c.pushed, 0);
        SetFocus(c.focused ? panel.first : nullptr);
        // Repaints the whole button at once, so the probes below read this case's look and not the
        // last one's.
        InvalidateRect(panel.first, nullptr, TRUE);
        UpdateWindow(panel.first);
        for (const Probe& p : c.probes) {
            EXPECT_EQ(at(p.x, p.y), p.color) << p.x << "," << p.y;
        }
        RECT shown = label();
        EXPECT_EQ(shown.left - raisedLabel.left, c.labelShift.x);
        EXPECT_EQ(shown.top - raisedLabel.top, c.labelShift.y);
        // Compares the whole value, so an unexpected extra state bit fails as well.
        EXPECT_EQ(SendMessageA(panel.first, BM_GETSTATE, 0, 0),
                  (c.pushed ? BST_PUSHED : 0) | (c.focused ? BST_FOCUS : 0));
        // Releases the button before the next case changes its style and focus.
        SendMessageA(panel.first, BM_SETSTATE, FALSE, 0);
    }
}

TEST_F(PushButtonTest, DisabledLabelsAreEngravedNotBlack) {
    RECT face{4, 4, 76, 26};
    // Shows that the enabled label does have black ink; without this the zero count below would
    // prove nothing. The rectangle keeps the black outer edge out of both counts.
    EXPECT_GT(vorn::test::countPixels(panel.first, face, kBlack), 0);
    EnableWindow(panel.first, FALSE);
    session.pump();
    EXPECT_EQ(vorn::test::countPixels(panel.first, face, kBlack), 0);
    EXPECT_GT(vorn::test::countPixels(panel.first, face, kWhite), 0);
    EXPECT_GT(vorn::test::countPixels(panel.first, face, kShadow), 0);
}

TEST_F(PushButtonTest, FontsComeFromWmSetFontAndTextChangesRepaint) {
    RECT before = label();
    // A negative height asks for a character height of 16 rather than a cell height.
    HFONT big = CreateFontA(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(panel.first, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(panel.first, WM_GETFONT, 0, 0)), big);
    session.pump();
    RECT bigger = label();
    EXPECT_GT(bigger.bottom - bigger.top, before.bottom - before.top);
    SetWindowTextA(panel.first, "");
    session.pump();
    RECT none = label();
    EXPECT_TRUE(IsRectEmpty(&none));
    // The control uses the font without owning it, so the window goes first and the font is
    // deleted after.
    DestroyWindow(panel.parent);
    DeleteObject(big);
}

// Exactly one click from two keys: Space presses the focused button, while Return does nothing, as
// the plain message loop has no dialog handling to turn it into a click.
TEST(PushButtonKeyTest, TheSpaceBarClicksTheFocusedButton) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("key Space\nkey Return\n");
    parentLog() = ParentLog();
    Panel panel = makePanel(0);
    SetFocus(panel.second);
    runScript();
    EXPECT_EQ(parentLog().clicks, 1);
}

}  // namespace
