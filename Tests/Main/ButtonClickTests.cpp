// Clicks on button boxes: push boxes and boxes that keep their selection, the looks a draw
// record asks for, the press notifications posted to the parent, the decoding of the child
// identifier, and a client that refills the box from inside the click.
#include <string>
#include <vector>

#include "ButtonBoxFixture.h"

namespace {

using vorn::test::boxLog;
using vorn::test::ButtonBoxFixture;
using vorn::test::Note;

// The values index the table in name(), so both must keep the same order. Untouched is what lookOf
// returns whenever neither corner pattern matches, so on its own it does not prove that nothing
// was drawn.
enum class Look { Normal, Pressed, Untouched };

// Background of the drawing canvases. It matches none of the colours lookOf tests at the corners,
// so a canvas nobody drew on reads as Untouched.
constexpr COLORREF kGreen = RGB(0, 255, 0);

// The corners tell the looks apart: raised is white at the top left and black at the bottom
// right; pushed is one ring of shadow with the face straight inside.
Look lookOf(HWND hwnd, LONG width, LONG height) {
    constexpr COLORREF kShadow = RGB(128, 128, 128);
    COLORREF corner = vorn::test::pixelAt(hwnd, 0, 0);
    COLORREF far = vorn::test::pixelAt(hwnd, width - 1, height - 1);
    if (corner == vorn::test::kWhite && far == vorn::test::kBlack) return Look::Normal;
    // The third pixel, one step inside the corner, must already be face colour. Shadow at both
    // corners alone would also accept a ring two pixels thick.
    if (corner == kShadow && far == kShadow && vorn::test::pixelAt(hwnd, 1, 1) == vorn::test::kFace)
        return Look::Pressed;
    return Look::Untouched;
}

// Used only in failure messages. The enumerator is the index, so a new Look needs its string at
// the same position or the read goes past the table.
const char* name(Look look) {
    static const char* const names[] = {"normal", "pressed", "untouched"};
    return names[static_cast<int>(look)];
}

// Box 1 (box 0 stays empty, so that every button has a nonzero control identifier), two buttons
// side by side, 100 x 50 each, at the parent's origin: button 0 is 0x100, button 1 is 0x101.
class ButtonClickTest : public ButtonBoxFixture {
protected:
    // Starts the session with the script, then builds box 1. The two flags added here give every
    // button an icon and a caption, so callers pass only what decides the selection behaviour. The
    // asserts on 0 and 1 matter because the scripts and records spell out identifiers 0x100 and
    // 0x101.
    void open(const std::string& script, DWORD flags) {
        start(script);
        ASSERT_EQ(Button_Create(parent), 0);
        box = Button_Create(parent);
        ASSERT_EQ(box, 1);
        iconList();
        ASSERT_EQ(
            Button_Change(box, describe(flags | BBF_ICONS | BBF_CAPTIONS, 2, 1, 2), 0, 0, 200, 50),
            1);
    }

    // Pumps until GetMessageA returns 0 for WM_QUIT. Posted notifications are dispatched in here
    // too, which is why the tests compare presses and notes only after it returns.
    void runScript() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // The fixed 100 x 50 is the button size that open() lays out, 200 x 50 shared by two columns,
    // so this only fits a box filled that way.
    std::vector<Look> looks() const {
        return {lookOf(button(box, 0), 100, 50), lookOf(button(box, 1), 100, 50)};
    }

    int box = -1;
};

// Flags and script go in; the rest is expected. Presses are the button indices given to the
// client's callback, in order, notes are the messages posted to the parent, and looks holds one
// entry per button once the script has run out.
struct ClickCase {
    const char* name;
    DWORD flags;
    std::string script;
    std::vector<DWORD> presses;
    std::vector<Note> notes;
    std::vector<Look> looks;
};

class ScriptedClickTest : public ButtonClickTest,
                          public ::testing::WithParamInterface<ClickCase> {};

// Runs one script from start to end and compares three independent results, so a case can show a
// button that posts a note without a press, or a press without a note.
TEST_P(ScriptedClickTest, PressesLooksAndNotes) {
    const ClickCase& c = GetParam();
    open(c.script, c.flags);
    runScript();
    EXPECT_EQ(boxLog().presses, c.presses);
    EXPECT_EQ(boxLog().notes, c.notes);
    std::vector<Look> shown = looks();
    // The loop runs over the two looks read from the screen and indexes the expected ones without
    // a size check, so each case must list two.
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], c.looks[i]) << "button " << i << " is " << name(shown[i]);
    // Several cases expect no press and no note. Without this check a script step that failed to
    // run would let them pass.
    EXPECT_TRUE(session->events("script-error").empty());
}

// What holding down and letting go of button 1 in box 1 posts. Push boxes post these; the
// keep-selection cases expect none.
constexpr Note kPressed1{WM_BBPRESSED, 1, 1};
constexpr Note kReleased1{WM_BBRELEASED, 1, 1};
constexpr Look N = Look::Normal;
constexpr Look P = Look::Pressed;

// Button 1 covers x 100 to 199, so 150,25 is inside it, while 300,300 is outside the whole box.
// Dragging there and letting go posts the release but makes no press. In a keep-selection box the
// press callback runs only when the selection moves: clicking 1 and then 0 gives {1, 0}, clicking
// the selected button gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptedClickTest,
    ::testing::Values(
        ClickCase{"PushHeldDown", 0, "press 150 25\n", {}, {kPressed1}, {N, P}},
        ClickCase{
            "PushClicked", 0, "clickwin BoxParent 0x101\n", {1}, {kPressed1, kReleased1}, {N, N}},
        ClickCase{"PushDraggedOff",
                  0,
                  "press 150 25\nmove 300 300\nrelease 300 300\n",
                  {},
                  {kPressed1, kReleased1},
                  {N, N}},
        ClickCase{"PushClickedTwice",
                  0,
                  "clickwin BoxParent 0x101\nclickwin BoxParent 0x101\n",
                  {1, 1},
                  {kPressed1, kReleased1, kPressed1, kReleased1},
                  {N, N}},
        ClickCase{"KeepShowsTheFirstSelected", BBF_KEEPSELECTION, "", {}, {}, {P, N}},
        ClickCase{
            "KeepHeldDownChangesNothing", BBF_KEEPSELECTION, "press 150 25\n", {}, {}, {P, N}},
        ClickCase{
            "KeepClickedOther", BBF_KEEPSELECTION, "clickwin BoxParent 0x101\n", {1}, {}, {N, P}},
        ClickCase{
            "KeepClickedSelected", BBF_KEEPSELECTION, "clickwin BoxParent 0x100\n", {}, {}, {P, N}},
        ClickCase{"KeepClickedBackAndForth",
                  BBF_KEEPSELECTION,
                  "clickwin BoxParent 0x101\nclickwin BoxParent 0x100\n",
                  {1, 0},
                  {},
                  {P, N}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Action and state are copied into the draw record, button is the index within box 1, and notes
// are what the parent must have received after the messages are pumped.
struct DrawCase {
    const char* name;
    DWORD flags;
    DWORD button;
    UINT action;
    UINT state;
    Look look;
    std::vector<Note> notes;
};

class DrawItemTest : public ButtonClickTest, public ::testing::WithParamInterface<DrawCase> {};

// A record drawn onto a green canvas of a button's size: the look it asks for and what is posted.
TEST_P(DrawItemTest, TheRecordChoosesTheLook) {
    const DrawCase& c = GetParam();
    open("", c.flags);
    session->pump();
    // Drops whatever opening and first painting logged, so that the notes compared below come from
    // the single record drawn here.
    boxLog().notes.clear();
    HWND canvas = vorn::test::makeCanvas(100, 50, kGreen, 0, 300);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = c.button | 0x100;
    item.itemAction = c.action;
    item.itemState = c.state;
    item.hwndItem = button(box, c.button);
    item.hDC = GetDC(canvas);
    item.rcItem = RECT{0, 0, 100, 50};
    Button_DrawItem(box, c.button, &item);
    ReleaseDC(canvas, item.hDC);
    Look look = lookOf(canvas, 100, 50);
    EXPECT_EQ(look, c.look) << name(look);
    // Untouched is also lookOf's fallback, so the stronger proof is that all 5000 pixels are still
    // green.
    if (c.look == Look::Untouched) {
        RECT all{0, 0, 100, 50};
        EXPECT_EQ(vorn::test::countPixels(canvas, all, kGreen), 100 * 50);
    }
    // This has to come before the pump: a sent message would already be in the log, a posted one
    // arrives only when the queue is emptied.
    EXPECT_TRUE(boxLog().notes.empty()) << "posted, not sent";
    session->pump();
    EXPECT_EQ(boxLog().notes, c.notes);
}

// A held button has both bits. The focus bit counts, since the case with ODS_SELECTED alone
// expects neither drawing nor note.
constexpr UINT kHeld = ODS_SELECTED | ODS_FOCUS;
constexpr Look U = Look::Untouched;
constexpr DWORD kKeep = BBF_KEEPSELECTION;

// A push box answers ODA_SELECT with focus: the selected bit chooses pressed or normal and which
// note is posted. A full repaint draws it raised and posts nothing, even while held. A
// keep-selection box draws only on a full repaint, and its look comes from the box's own
// selection, button 0 after filling, not from the item state.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawItemTest,
    ::testing::Values(DrawCase{"PushHeld", 0, 1, ODA_SELECT, kHeld, P, {kPressed1}},
                      DrawCase{"PushLetGo", 0, 1, ODA_SELECT, ODS_FOCUS, N, {kReleased1}},
                      DrawCase{"PushPaint", 0, 1, ODA_DRAWENTIRE, 0, N, {}},
                      DrawCase{"PushPaintWhileHeld", 0, 1, ODA_DRAWENTIRE, kHeld, N, {}},
                      DrawCase{"PushSelectWithoutFocus", 0, 1, ODA_SELECT, ODS_SELECTED, U, {}},
                      DrawCase{"PushFocus", 0, 1, ODA_FOCUS, ODS_FOCUS, U, {}},
                      DrawCase{"KeepPaintSelected", kKeep, 0, ODA_DRAWENTIRE, 0, P, {}},
                      DrawCase{"KeepPaintOther", kKeep, 1, ODA_DRAWENTIRE, 0, N, {}},
                      DrawCase{"KeepHeld", kKeep, 1, ODA_SELECT, kHeld, U, {}},
                      DrawCase{"KeepFocus", kKeep, 1, ODA_FOCUS, ODS_FOCUS, U, {}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(ButtonClickTest, BothLooksPutIconAndCaptionInTheSamePlaces) {
    open("", 0);
    session->pump();
    HWND canvas = vorn::test::makeCanvas(100, 50, kGreen, 0, 300);
    // Leaves out the two outermost pixels on each side, so the edge that differs between the looks
    // cannot enter the icon and caption measurements.
    RECT inside{2, 2, 98, 48};
    std::vector<RECT> red, blue;
    // Both looks go onto the same canvas, pressed first and raised second. The second drawing must
    // therefore also cover the first, or leftover ink would widen its rectangle and the comparison
    // would fail.
    for (UINT state : {kHeld, static_cast<UINT>(ODS_FOCUS)}) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.itemAction = ODA_SELECT;
        item.itemState = state;
        item.hDC = GetDC(canvas);
        item.rcItem = RECT{0, 0, 100, 50};
        Button_DrawItem(box, 1, &item);
        ReleaseDC(canvas, item.hDC);
        red.push_back(vorn::test::inkWhere(canvas, inside, vorn::test::isRed));
        blue.push_back(vorn::test::inkWhere(canvas, inside, vorn::test::isBlue));
    }
    // Two empty rectangles are equal as well, so without these checks a button that drew neither
    // icon nor caption would pass.
    EXPECT_FALSE(IsRectEmpty(&red[0]));
    EXPECT_FALSE(IsRectEmpty(&blue[0]));
    EXPECT_TRUE(EqualRect(&red[0], &red[1]));
    EXPECT_TRUE(EqualRect(&blue[0], &blue[1]));
}

// Button_Select straight, watching the buttons' update regions: a keep-selection box repaints
// the old and the new selection and nothing else, and nothing at all for the selected button.
TEST_F(ButtonClickTest, SelectionRepaintsExactlyTheButtonsThatChangeLook) {
    struct Case {
        const char* name;
        DWORD flags;
        DWORD click;
        std::vector<DWORD> presses;
        std::vector<bool> invalid;  // per button, after the click
        DWORD selected;
    };
    // A push box reports a press even for the button already selected, and it records the new
    // selection without repainting. A keep-selection box going from 0 to 2 invalidates exactly 0
    // and 2 and leaves 1 alone.
    const Case cases[] = {
        {"KeepSelected", kKeep, 0, {}, {false, false, false}, 0},
        {"KeepOther", kKeep, 2, {2}, {true, false, true}, 2},
        {"PushSelected", 0, 0, {0}, {false, false, false}, 0},
        {"PushOther", 0, 2, {2}, {false, false, false}, 2},
    };
    start();
    box = Button_Create(parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button_Change(box, describe(c.flags, 3), 0, 0, 300, 50);
        // Filling the box leaves its buttons waiting to be painted. Pumping clears those update
        // regions, so what is found after the click was invalidated by Button_Select.
        session->pump();
        boxLog().presses.clear();
        Button_Select(box, c.click);
        EXPECT_EQ(boxLog().presses, c.presses);
        EXPECT_EQ(Button_GetBox(box)->selected, c.selected);
        for (DWORD i = 0; i < 3; ++i)
            EXPECT_EQ(GetUpdateRect(button(box, i), nullptr, FALSE) != 0, c.invalid[i]) << i;
    }
    boxLog().presses.clear();
    // Index 3 is one past the last of three buttons. It must report no press and raise one message
    // box; the count of 1 also shows that none of the cases above raised any.
    Button_Select(box, 3);
    EXPECT_TRUE(boxLog().presses.empty());
    auto boxes = session->messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].str("text").substr(0, 30), "Button index is out of range.\n");
}

// The box and the button come from the child identifier, whichever box window gets the message.
TEST_F(ButtonClickTest, ChildIdentifiersCarryBoxAndButton) {
    start();
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Button_Create(parent), i);
    ASSERT_EQ(Button_Change(3, describe(kKeep, 6), 0, 0, 300, 50), 1);
    session->pump();
    // Box 0 is empty, and its window receives every message below. 0x0305 splits into box 3 in the
    // high byte and button 5 in the low byte, so only the identifier can lead to the right button.
    HWND first = boxWindow(0);

    constexpr WORD kDoubleClicked = 5;
    SendMessageA(first, WM_COMMAND, MAKEWPARAM(0x0305, kDoubleClicked), 0);
    EXPECT_TRUE(boxLog().presses.empty()) << "only BN_CLICKED is a click";
    SendMessageA(first, WM_COMMAND, MAKEWPARAM(0x0305, BN_CLICKED), 0);
    EXPECT_EQ(boxLog().presses, (std::vector<DWORD>{5}));
    EXPECT_EQ(Button_GetBox(3)->selected, 5u);

    HWND canvas = vorn::test::makeCanvas(50, 50, kGreen, 0, 300);
    // The order matters: the record of the wrong type goes first, while the canvas is still green,
    // and must leave it so. The button record then draws pressed, because the click above made
    // button 5 the selection of box 3.
    for (UINT type : {5u /* a static control's */, static_cast<UINT>(ODT_BUTTON)}) {
        DRAWITEMSTRUCT item{};
        item.CtlType = type;
        item.CtlID = 0x0305;
        item.itemAction = ODA_DRAWENTIRE;
        item.hDC = GetDC(canvas);
        item.rcItem = RECT{0, 0, 50, 50};
        EXPECT_EQ(SendMessageA(first, WM_DRAWITEM, 0x0305, reinterpret_cast<LPARAM>(&item)), 0);
        ReleaseDC(canvas, item.hDC);
        EXPECT_EQ(lookOf(canvas, 50, 50), type == ODT_BUTTON ? P : U) << type;
    }
}

// A client may refill the box from inside its press callback, even destroying the button that
// is being clicked.
TEST_F(ButtonClickTest, TheCallbackMayRefillTheBox) {
    struct Case {
        const char* name;
        DWORD refill;  // buttons after the click
    };
    // With button 1 being clicked, a refill to 1 destroys that button, a refill to 0 destroys
    // both, and a refill to 4 keeps it and adds two more.
    for (const Case& c : {Case{"Shrinks", 1}, Case{"Empties", 0}, Case{"Grows", 4}}) {
        SCOPED_TRACE(c.name);
        // Each round opens a whole new session, and open() insists on getting box numbers 0 and 1.
        // That is why the loop body ends by calling TearDown itself, which the framework then runs
        // once more after the test.
        open("clickwin BoxParent 0x101\n", 0);
        const ButtonBoxDesc* next = describe(BBF_CAPTIONS | BBF_ICONS, c.refill);
        // Runs inside the click, while the box is still handling it. The lambda refers to locals
        // of this loop body, which outlive the message loop started below.
        boxLog().onPress = [&](DWORD) { EXPECT_EQ(Button_Change(box, next, 0, 0, 200, 50), 1); };
        runScript();
        EXPECT_EQ(boxLog().presses, (std::vector<DWORD>{1}));
        EXPECT_EQ(childCount(boxWindow(box)), static_cast<int>(c.refill));
        EXPECT_TRUE(session->messageBoxes().empty());
        TearDown();
    }
}

}  // namespace
