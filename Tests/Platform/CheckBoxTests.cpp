// Check boxes, radio buttons and group boxes of the BUTTON control: what clicks and the space bar
// do to their checks and what the parent hears, what they tell the dialog manager, and their
// classic look in pixels.
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

// Drives real BUTTON controls through the message loop and checks what they do and how they look.
// Click tests build a panel of buttons, let the session's script click and type, then compare the
// checks with the BN_CLICKED ids gathered by the parent's window procedure. State tests send
// messages directly, and look tests read pixels after the session has been pumped. The parent's
// record is one object shared by the whole file, so it has to be cleared before a panel is used.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(223, 223, 223);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr int kFirstId = 0x200;

struct ParentLog {
    std::vector<int> clicked;  // the ids of BN_CLICKED, in order
    // Borrowed: the test that sets the brush also deletes it.
    HBRUSH brush = nullptr;    // answered to WM_CTLCOLORSTATIC when set
};

// A window procedure is handed no test object, so the log lives in a static that both sides can
// reach.
ParentLog& parentLog() {
    static ParentLog log;
    return log;
}

// Swallows the clicks it records. When a brush is set, it is returned as the answer to
// WM_CTLCOLORSTATIC, which is how a parent chooses the background behind a control's label. Other
// messages get the default treatment.
LRESULT CALLBACK Parent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        parentLog().clicked.push_back(LOWORD(wParam));
        return 0;
    }
    if (msg == WM_CTLCOLORSTATIC && parentLog().brush != nullptr) {
        return reinterpret_cast<LRESULT>(parentLog().brush);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A parent "Checks" at (100, 100), 300 x 200, with four buttons of one style, 100 x 20, down its
// left side: the first three a group, the fourth beginning another.
struct Panel {
    HWND parent;
    std::vector<HWND> buttons;
};

Panel makePanel(DWORD style, int count = 4) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Parent_Proc;
    // A system colour can stand in for a class brush when it is given as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "CheckParent";
    RegisterClassA(&wc);
    Panel panel{CreateWindowExA(0, "CheckParent", "Checks", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                200, nullptr, nullptr, nullptr, nullptr),
                {}};
    for (int i = 0; i < count; ++i) {
        // WS_GROUP opens a group that runs until the next button with the style, so buttons 0 to 2
        // belong together and button 3 is alone.
        DWORD group = (i == 0 || i == 3) ? WS_GROUP : 0;
        std::string text = "Choice " + std::to_string(i + 1);
        panel.buttons.push_back(CreateWindowExA(
            0, "BUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | group | style, 20, 20 + 30 * i, 100,
            20, panel.parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstId + i)), nullptr,
            nullptr));
    }
    return panel;
}

std::vector<LRESULT> checks(const Panel& panel) {
    std::vector<LRESULT> result;
    for (HWND b : panel.buttons) result.push_back(SendMessageA(b, BM_GETCHECK, 0, 0));
    return result;
}

// The script finds the button by the parent's title and the control's id in decimal: click(2)
// gives clickwin Checks 514.
std::string click(int index) {
    return "clickwin Checks " + std::to_string(kFirstId + index) + "\n";
}

// Returns once GetMessageA yields 0, so the checks and the log are read after the script's input
// has been handled.
void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

struct ClickCase {
    const char* name;
    DWORD style;
    // BM_SETCHECK sends no BN_CLICKED, so this button does not turn up in clicked unless the
    // script clicks it too.
    int preChecked;  // a button checked with BM_SETCHECK first, or -1
    std::string script;
    std::vector<LRESULT> checks;
    std::vector<int> clicked;  // indices
};

std::vector<ClickCase> clickCases() {
    // Longer than the double-click time, so two clicks on one button stay separate. Clicks on
    // different buttons need no wait between them. The three-state case clicks buttons 0, 1 and 2
    // twice, once and three times, which leaves them indeterminate, checked and unchecked again.
    // In the space bar case the click both checks button 2 and gives it the focus; the three
    // spaces make four toggles in all, so it ends unchecked.
    const std::string later = "wait 600\n";
    return {
        {"AutoCheckBoxToggles", BS_AUTOCHECKBOX, -1, click(0) + click(2), {1, 0, 1, 0}, {0, 2}},
        {"AutoCheckBoxTogglesBack",
         BS_AUTOCHECKBOX,
         -1,
         click(1) + later + click(1),
         {0, 0, 0, 0},
         {1, 1}},
        {"ADoubleClickTogglesTwice",
         BS_AUTOCHECKBOX,
         -1,
         click(1) + click(1),
         {0, 0, 0, 0},
         {1, 1}},
        {"PlainCheckBoxLeavesItToTheParent", BS_CHECKBOX, -1, click(0), {0, 0, 0, 0}, {0}},
        {"AutoThreeStateGoesRound",
         BS_AUTO3STATE,
         -1,
         click(0) + later + click(0) + click(1) + later + click(2) + later + click(2) + later +
             click(2),
         {BST_INDETERMINATE, BST_CHECKED, BST_UNCHECKED, 0},
         {0, 0, 1, 2, 2, 2}},
        {"PlainThreeStateLeavesIt", BS_3STATE, -1, click(0), {0, 0, 0, 0}, {0}},
        {"AutoRadioChecksOneInItsGroup",
         BS_AUTORADIOBUTTON,
         -1,
         click(1) + click(3) + click(2),
         {0, 0, 1, 1},
         {1, 3, 2}},
        {"AutoRadioUnchecksTheOneCheckedBefore",
         BS_AUTORADIOBUTTON,
         0,
         click(2),
         {0, 0, 1, 0},
         {2}},
        {"ClickingTheCheckedRadioKeepsIt",
         BS_AUTORADIOBUTTON,
         1,
         click(1) + later + click(1),
         {0, 1, 0, 0},
         {1, 1}},
        {"PlainRadioLeavesItToTheParent", BS_RADIOBUTTON, -1, click(1), {0, 0, 0, 0}, {1}},
        {"ThePushLikeRadioTheSame",
         BS_AUTORADIOBUTTON | BS_PUSHLIKE,
         0,
         click(1),
         {0, 1, 0, 0},
         {1}},
        {"SpaceTogglesTheFocusedCheckBox",
         BS_AUTOCHECKBOX,
         -1,
         click(2) + "key Space\nkey Space\nkey Space\n",
         {0, 0, 0, 0},
         {2, 2, 2, 2}},
    };
}

TEST(CheckBoxClickTest, ClicksAndTheSpaceBarSetTheChecks) {
    for (const ClickCase& c : clickCases()) {
        SCOPED_TRACE(c.name);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        // The log outlives a pass of the loop, so the ids of the case before must go first.
        parentLog() = ParentLog();
        Panel panel = makePanel(c.style);
        if (c.preChecked >= 0) {
            SendMessageA(panel.buttons[static_cast<size_t>(c.preChecked)], BM_SETCHECK, BST_CHECKED,
                         0);
        }
        runScript();
        EXPECT_EQ(checks(panel), c.checks);
        std::vector<int> clicked;
        // The log holds control ids and the table holds indices, so 0x202 becomes 2.
        for (int id : parentLog().clicked) clicked.push_back(id - kFirstId);
        EXPECT_EQ(clicked, c.clicked);
    }
}

TEST(CheckBoxClickTest, AnAutoRadioUnchecksPlainRadiosOfItsGroupButNotOtherKinds) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(click(0));
    parentLog() = ParentLog();
    Panel panel = makePanel(BS_AUTORADIOBUTTON);
    // Buttons 1 and 2 change kind while staying in button 0's group, and both are checked before
    // the click. The automatic radio then clears the plain radio but leaves the check box alone,
    // which gives 1, 0, 1, 0.
    SendMessageA(panel.buttons[1], BM_SETSTYLE, BS_RADIOBUTTON, FALSE);
    SendMessageA(panel.buttons[2], BM_SETSTYLE, BS_AUTOCHECKBOX, FALSE);
    SendMessageA(panel.buttons[1], BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(panel.buttons[2], BM_SETCHECK, BST_CHECKED, 0);
    runScript();
    EXPECT_EQ(checks(panel), (std::vector<LRESULT>{1, 0, 1, 0}));
}

TEST(CheckBoxClickTest, AGroupBoxNeverClicksNorTakesTheFocus) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(click(0) + "key Space\n");
    parentLog() = ParentLog();
    Panel panel = makePanel(BS_GROUPBOX, 1);
    runScript();
    EXPECT_TRUE(parentLog().clicked.empty());
    // WM_NCHITTEST takes screen coordinates. The box starts at (120, 120), the parent's 100 plus
    // 20, and is 100 x 20, so (170, 130) is its middle. HTTRANSPARENT passes the mouse on to what
    // lies beneath, so no click arrives.
    EXPECT_EQ(SendMessageA(panel.buttons[0], WM_NCHITTEST, 0, MAKELPARAM(170, 130)), HTTRANSPARENT);
    EXPECT_NE(GetFocus(), panel.buttons[0]);
}

TEST(CheckBoxStateTest, ChecksAndDialogCodesByStyle) {
    struct Case {
        DWORD style;
        LRESULT dialogCode;
        std::vector<std::pair<WPARAM, LRESULT>> setAndGet;  // BM_SETCHECK, then BM_GETCHECK
    };
    // A two-state button has no third state to show, so BST_INDETERMINATE is stored as checked.
    const std::vector<std::pair<WPARAM, LRESULT>> twoState{{BST_CHECKED, BST_CHECKED},
                                                           {BST_UNCHECKED, BST_UNCHECKED},
                                                           {BST_INDETERMINATE, BST_CHECKED}};
    const std::vector<std::pair<WPARAM, LRESULT>> threeState{
        {BST_INDETERMINATE, BST_INDETERMINATE}, {BST_CHECKED, BST_CHECKED}, {0, 0}};
    // Push buttons and group boxes keep no check: BM_SETCHECK is ignored and BM_GETCHECK stays at
    // unchecked.
    const std::vector<std::pair<WPARAM, LRESULT>> none{{BST_CHECKED, BST_UNCHECKED}};
    const Case cases[] = {
        {BS_PUSHBUTTON, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, none},
        {BS_DEFPUSHBUTTON, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, none},
        {BS_CHECKBOX, DLGC_BUTTON, twoState},
        {BS_AUTOCHECKBOX, DLGC_BUTTON, twoState},
        {BS_3STATE, DLGC_BUTTON, threeState},
        {BS_AUTO3STATE, DLGC_BUTTON, threeState},
        {BS_RADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, twoState},
        {BS_AUTORADIOBUTTON, DLGC_BUTTON | DLGC_RADIOBUTTON, twoState},
        {BS_GROUPBOX, DLGC_STATIC, none},
    };
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        HWND button = CreateWindowExA(0, "BUTTON", "B", WS_POPUP | c.style, 0, 0, 80, 20, nullptr,
                                      nullptr, nullptr, nullptr);
        EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), c.dialogCode);
        for (const auto& [set, get] : c.setAndGet) {
            SendMessageA(button, BM_SETCHECK, set, 0);
            EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), get) << set;
            // The low two bits of BM_GETSTATE are the check. The bits above them tell of pushing
            // and focus and are masked off.
            EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & 3, get);
        }
        DestroyWindow(button);
    }
}

// --- The look ---

class CheckLookTest : public vorn::test::HeadlessTest {
protected:
    // Some tests here delete the brush they lent to the log, so a pointer left by an earlier test
    // must be gone before a button paints again.
    void SetUp() override { parentLog() = ParentLog(); }

    // Sets the check and the focus first and pumps afterwards, so that the pixels read later
    // already show both.
    void show(DWORD style, UINT check = BST_UNCHECKED, bool focused = false) {
        panel = makePanel(style, 1);
        button = panel.buttons[0];
        SendMessageA(button, BM_SETCHECK, check, 0);
        if (focused) SetFocus(button);
        session.pump();
    }
    COLORREF at(int x, int y) const { return vorn::test::pixelAt(button, x, y); }
    int count(const RECT& area, COLORREF color) const {
        return vorn::test::countPixels(button, area, color);
    }
    // Whatever is not the face colour counts as ink. Tests with a green background call inkBox
    // themselves with that colour.
    RECT ink(const RECT& area) const { return vorn::test::inkBox(button, area, kFace); }

    Panel panel{};
    HWND button = nullptr;
};

// The 13-pixel mark of a 100 x 20 button stands at (0, 3) (or at (87, 3) with BS_LEFTTEXT); the
// check box's interior is (2, 5) to (11, 14).
constexpr RECT kInterior{2, 5, 11, 14};

TEST_F(CheckLookTest, ACheckBoxIsASunkenSquareWithATick) {
    show(BS_AUTOCHECKBOX);
    // The sunken edge is two pixels deep: shadow outside and black inside at the top left, white
    // outside and light grey inside at the bottom right.
    EXPECT_EQ(at(0, 3), kShadow);
    EXPECT_EQ(at(1, 4), kBlack);
    EXPECT_EQ(at(12, 15), kWhite);
    EXPECT_EQ(at(11, 14), kLight);
    EXPECT_EQ(count(kInterior, kWhite), 81) << "empty while unchecked";
    RECT label = ink(RECT{13, 0, 100, 20});
    // The mark fills x 0 to 12, and four pixels more make 17. The upper bound leaves a little room
    // for the blank edge of the first letter.
    EXPECT_GE(label.left, 17) << "the label four pixels after the box";
    EXPECT_LT(label.left, 20);

    SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    session.pump();
    // The tick: columns of three from (3, 8) down to (5, 10) and up to (9, 6).
    for (POINT p : {POINT{3, 8}, POINT{3, 10}, POINT{5, 12}, POINT{9, 6}, POINT{9, 8}}) {
        EXPECT_EQ(at(p.x, p.y), kBlack) << p.x << "," << p.y;
    }
    EXPECT_EQ(at(3, 11), kWhite);
    EXPECT_EQ(at(9, 9), kWhite);
    // Seven columns, x 3 to 9, of three pixels each make 21. The white points tested above lie
    // directly under the first and the last column.
    EXPECT_EQ(count(kInterior, kBlack), 21);
}

TEST_F(CheckLookTest, IndeterminateIsAGreyTickOnTheFace) {
    show(BS_AUTO3STATE, BST_INDETERMINATE);
    EXPECT_EQ(count(kInterior, kShadow), 21);
    // The interior is 9 x 9, so the 81 - 21 pixels beside the tick must all have turned to the
    // face colour, with no white left.
    EXPECT_EQ(count(kInterior, kFace), 81 - 21);
}

TEST_F(CheckLookTest, LeftTextPutsTheMarkAtTheRight) {
    show(BS_AUTOCHECKBOX | BS_LEFTTEXT, BST_CHECKED);
    EXPECT_EQ(at(87, 3), kShadow);
    EXPECT_EQ(at(87 + 3, 8), kBlack);
    RECT label = ink(RECT{0, 0, 87, 20});
    // The label mirrors the usual layout: the mark begins at 100 - 13 = 87, and four pixels are
    // kept free before it.
    EXPECT_LE(label.right, 83);
    EXPECT_GT(label.right, 70) << "the label ends against the mark";
}

TEST_F(CheckLookTest, ARadioButtonIsRoundWithADot) {
    show(BS_AUTORADIOBUTTON);
    EXPECT_EQ(at(0, 3), kFace) << "a round mark leaves the corners";
    EXPECT_EQ(at(6, 3), kShadow) << "the top of the ring";
    EXPECT_EQ(at(6, 15), kWhite) << "its bottom";
    EXPECT_EQ(at(6, 9), kWhite) << "empty while unchecked";
    SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
    session.pump();
    // The dot covers (6, 9) and (5, 8) but does not reach (3, 9), so the ring keeps a white band
    // around it.
    EXPECT_EQ(at(6, 9), kBlack);
    EXPECT_EQ(at(5, 8), kBlack);
    EXPECT_EQ(at(3, 9), kWhite) << "the dot is small";
}

TEST_F(CheckLookTest, FocusFramesTheLabelAndTheBackgroundIsTheParents) {
    HBRUSH green = CreateSolidBrush(kGreen);
    // Set before show(), because the button asks for its background when it paints.
    parentLog().brush = green;
    show(BS_AUTOCHECKBOX, BST_UNCHECKED, true);
    EXPECT_EQ(at(60, 1), kGreen);
    EXPECT_EQ(at(0, 0), kGreen);
    RECT inverted = vorn::test::inkBox(button, RECT{13, 0, 100, 20}, kGreen);
    // The focus dots invert what lies under them, and green (0, 255, 0) inverts to magenta (255,
    // 0, 255). That colour can therefore be counted apart from the label's ink.
    EXPECT_GT(count(RECT{13, 0, 100, 20}, RGB(255, 0, 255)), 4) << "green inverted by the dots";
    // The label's own ink starts at 17 or later, so anything further left is the focus frame
    // around it.
    EXPECT_LT(inverted.left, 17);
    // The windows go before the brush, since they may still paint with it while they exist.
    DestroyWindow(panel.parent);
    DeleteObject(green);
}

TEST_F(CheckLookTest, DisabledMarksAndLabelsAreGrey) {
    show(BS_AUTOCHECKBOX, BST_CHECKED);
    EnableWindow(button, FALSE);
    session.pump();
    // Disabling changes the colours but not the check: the tick has the same 21 pixels, now in
    // shadow grey.
    EXPECT_EQ(count(kInterior, kShadow), 21) << "the tick";
    EXPECT_EQ(count(kInterior, kFace), 81 - 21) << "on the face";
    EXPECT_EQ(count(RECT{13, 0, 100, 20}, kBlack), 0);
}

TEST_F(CheckLookTest, AGroupBoxIsAnEtchedFrameWithItsLabelInTheTopLine) {
    HBRUSH green = CreateSolidBrush(kGreen);
    parentLog().brush = green;
    WNDCLASSA wc{};
    wc.lpfnWndProc = Parent_Proc;
    // The parent is green as well, so whatever the group box leaves unpainted shows up green.
    wc.hbrBackground = green;
    wc.lpszClassName = "GreenParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "GreenParent", "Group", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    button = CreateWindowExA(0, "BUTTON", "Options", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 20, 20,
                             200, 100, parent, nullptr, nullptr, nullptr);
    session.pump();
    // The label in the gap of the top line, which lies at half its height.
    RECT label = vorn::test::inkBox(button, RECT{6, 0, 40, 20}, kGreen);
    int line = -1;
    // The height of the top line depends on the font, so the line is searched for down the left
    // edge. A result of -1 means none was found, and the assertion then stops the test.
    for (int y = 0; y < 20 && line < 0; ++y) {
        if (at(0, y) == kShadow) line = y;
    }
    ASSERT_GE(line, 2);
    EXPECT_EQ(at(1, line + 1), kWhite) << "etched: shadow over white";
    // The frame is drawn twice, one pixel apart, so the shadow ends at (198, 98) and the white at
    // (199, 99).
    EXPECT_EQ(at(199 - 1, 99 - 1), kShadow) << "the bottom right";
    EXPECT_EQ(at(199, 99), kWhite);
    EXPECT_EQ(at(3, line), kShadow);
    // The line still runs at x 3 and is broken at x 7, just before the label, whose ink starts at
    // 8 or later.
    EXPECT_EQ(at(7, line), kGreen) << "the gap for the label";
    EXPECT_EQ(at(150, line), kShadow) << "the line after the label";
    EXPECT_GE(label.left, 8);
    EXPECT_EQ(at(100, 50), kGreen) << "nothing painted inside";
    DestroyWindow(parent);
    DeleteObject(green);
}

TEST_F(CheckLookTest, DrawFrameControlCentresTheMarkInItsRectangle) {
    HWND canvas = vorn::test::makeCanvas(60, 40, kGreen);
    HDC hdc = GetDC(canvas);
    // The spare width is 33 - 13 = 20, half of it on each side, so the mark fills x 10 to 22 and
    // the pixels at 9 and 23 stay green.
    RECT wide{0, 0, 33, 13};  // the 13-pixel square goes in its middle: 10 to 23
    ASSERT_TRUE(DrawFrameControl(hdc, &wide, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED));
    // Here the spare height is 40 - 13 = 27, and half of that is rounded down to 13.
    RECT tall{40, 0, 53, 40};  // a round mark from 40, 13 to 53, 26
    ASSERT_TRUE(DrawFrameControl(hdc, &tall, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_INACTIVE));
    ReleaseDC(canvas, hdc);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 9, 0), kGreen);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 10, 0), kShadow);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 22, 12), kWhite);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 23, 12), kGreen);
    // The tick area of the moved mark: the interior begins two pixels in from (10, 0) and is 9 x
    // 9, so it runs from (12, 2) to (21, 11).
    EXPECT_EQ(vorn::test::countPixels(canvas, RECT{12, 2, 21, 11}, kBlack), 21);
    // Column 46 is the middle of the round mark, 40 + 6. Row 12 is just above it, 13 is the top of
    // the ring and 19 is its centre.
    EXPECT_EQ(vorn::test::pixelAt(canvas, 46, 12), kGreen);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 46, 13), kShadow);
    EXPECT_EQ(vorn::test::pixelAt(canvas, 46, 19), kFace) << "inactive: the face inside";
}

}  // namespace
