// The EDIT control: its text model (caret, anchor, limit) on its own; then the control in a
// parent window, driven by messages and by script steps (typing, keys, the mouse), the
// notifications its parent gets, cut, copy and paste through the clipboard, and its look: the
// sunken field, the parent's brush, the selection, the caret, passwords, alignment and
// horizontal scrolling.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/User/EditText.h"
#include "Platform/Win32.h"

namespace {

using vorn::user::EditText;

// The text model.

struct ModelCase {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique there and hold only letters and digits.
    const char* name;
    std::string text;
    // The caret comes first. The pair 4, 1 is a selection of characters 1 to 3 made rightwards,
    // with the caret at its end; 1, 4 is the same selection made leftwards. Equal values mean no
    // selection.
    std::size_t caret, anchor;
    // Does the edit under test. Where the model's call returns something, the lambda checks that
    // itself, since the test body sees only the state left behind.
    std::function<void(EditText&)> act;
    std::string expectedText;
    std::size_t expectedCaret, expectedAnchor;
};

// Needs no set-up: the model is a plain value, so these cases run without a session or a window.
class EditTextTest : public ::testing::TestWithParam<ModelCase> {};

// Builds the model in the state given, lets the case act on it once, then compares all three parts
// of the state. An edit that gets the text right but leaves the anchor behind still fails, because
// a stray anchor would show up as a selection.
TEST_P(EditTextTest, EditsAndMoves) {
    const ModelCase& c = GetParam();
    EditText model(c.text, c.caret, c.anchor);
    c.act(model);
    EXPECT_EQ(model.text(), c.expectedText);
    EXPECT_EQ(model.caret(), c.expectedCaret);
    EXPECT_EQ(model.anchor(), c.expectedAnchor);
}

// Each row reads: name, text, caret, anchor, action, then the text, caret and anchor expected. For
// the limit, what counts is the length left after the selection is taken out: "abc" with one
// character selected and a limit of 3 has room for one, while the same text without a selection
// has room for none.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTextTest,
    ::testing::Values(
        ModelCase{"LeftMovesOne", "abc", 2, 2, [](EditText& m) { m.left(false); }, "abc", 1, 1},
        ModelCase{"LeftStopsAtTheStart", "abc", 0, 0, [](EditText& m) { m.left(false); }, "abc", 0,
                  0},
        ModelCase{"LeftCollapsesASelectionToItsStart", "abcdef", 4, 1,
                  [](EditText& m) { m.left(false); }, "abcdef", 1, 1},
        ModelCase{"RightCollapsesASelectionToItsEnd", "abcdef", 1, 4,
                  [](EditText& m) { m.right(false); }, "abcdef", 4, 4},
        ModelCase{"RightStopsAtTheEnd", "abc", 3, 3, [](EditText& m) { m.right(false); }, "abc", 3,
                  3},
        ModelCase{"ShiftLeftExtendsFromTheAnchor", "abcdef", 3, 5,
                  [](EditText& m) { m.left(true); }, "abcdef", 2, 5},
        ModelCase{"ShiftEndSelectsToTheEnd", "abcdef", 2, 2, [](EditText& m) { m.end(true); },
                  "abcdef", 6, 2},
        ModelCase{"HomeDropsTheSelection", "abcdef", 2, 5, [](EditText& m) { m.home(false); },
                  "abcdef", 0, 0},
        ModelCase{"ControlLeftGoesToTheWordStart", "one two  three", 14, 14,
                  [](EditText& m) {
                      // The words start at 0, 4 and 9, so two steps from the end at 14 finish at
                      // 4, and the second step has to pass both spaces.
                      m.left(false, true);
                      m.left(false, true);
                  },
                  "one two  three", 4, 4},
        ModelCase{"ControlRightGoesToTheNextWord", "one two, three", 4, 4,
                  [](EditText& m) { m.right(false, true); }, "one two, three", 7, 7},
        ModelCase{
            "ReplaceTheSelection", "hello world", 0, 5,
            [](EditText& m) { EXPECT_EQ(m.replaceSelection("bye", 100), EditText::Fit::All); },
            "bye world", 3, 3},
        ModelCase{"AtTheLimitNothingGoesIn", "abc", 3, 3,
                  [](EditText& m) { EXPECT_EQ(m.replaceSelection("d", 3), EditText::Fit::None); },
                  "abc", 3, 3},
        ModelCase{"AtTheLimitASelectionMayBeReplaced", "abc", 1, 2,
                  [](EditText& m) { EXPECT_EQ(m.replaceSelection("X", 3), EditText::Fit::All); },
                  "aXc", 2, 2},
        ModelCase{
            "WhatFitsOfALongInsertGoesIn", "abc", 3, 3,
            [](EditText& m) { EXPECT_EQ(m.replaceSelection("defg", 5), EditText::Fit::Part); },
            "abcde", 5, 5},
        ModelCase{"BackspaceTakesTheCharacterBefore", "abc", 2, 2,
                  [](EditText& m) { EXPECT_TRUE(m.deleteBack()); }, "ac", 1, 1},
        ModelCase{"BackspaceAtTheStartDoesNothing", "abc", 0, 0,
                  [](EditText& m) { EXPECT_FALSE(m.deleteBack()); }, "abc", 0, 0},
        ModelCase{"BackspaceTakesTheSelection", "abcdef", 4, 1,
                  [](EditText& m) { EXPECT_TRUE(m.deleteBack()); }, "aef", 1, 1},
        ModelCase{"DeleteTakesTheCharacterAfter", "abc", 1, 1,
                  [](EditText& m) { EXPECT_TRUE(m.deleteForward()); }, "ac", 1, 1},
        ModelCase{"DeleteAtTheEndDoesNothing", "abc", 3, 3,
                  [](EditText& m) { EXPECT_FALSE(m.deleteForward()); }, "abc", 3, 3},
        ModelCase{"SelectAllPutsTheCaretAtTheEnd", "abcdef", 2, 2,
                  [](EditText& m) { m.select(0, -1); }, "abcdef", 6, 0},
        ModelCase{"ANegativeStartSelectsNothing", "abcdef", 4, 1,
                  [](EditText& m) { m.select(-1, 0); }, "abcdef", 4, 4},
        ModelCase{"SelectIsCutToTheText", "abc", 0, 0, [](EditText& m) { m.select(2, 100); }, "abc",
                  3, 2},
        ModelCase{"SelectBackwardsPutsTheCaretAtTheEndGiven", "abcdef", 0, 0,
                  [](EditText& m) { m.select(4, 1); }, "abcdef", 1, 4},
        ModelCase{"ADoubleClickTakesTheWord", "one two three", 0, 0,
                  [](EditText& m) { m.selectWordAt(5); }, "one two three", 7, 4},
        ModelCase{"NewTextPutsTheCaretAtTheStart", "abc", 3, 1,
                  [](EditText& m) { m.setText("xy"); }, "xy", 0, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// No fixed distance between capitals and small letters would pass here. 0xE9 and 0xC9 are 0x20
// apart, but 0xFF pairs with 0x9F and 0x9A with 0x8A. 0xF7 and 0xD7 are also 0x20 apart and yet
// must both stay as they are.
TEST(EditTextCaseTest, CapitalsAndSmallLettersOfTheAnsiCodePage) {
    struct Case {
        // Unsigned, because a plain char may be signed, and values from 0x80 up would then be
        // negative. The calls below cast to char on the way in and back on the way out for the
        // same reason.
        unsigned char c, upper, lower;
    };
    const Case cases[] = {
        {'a', 'A', 'a'},    {'Z', 'Z', 'z'},    {'1', '1', '1'},    {0xE9, 0xC9, 0xE9},
        {0xC9, 0xC9, 0xE9}, {0xF7, 0xF7, 0xF7}, {0xD7, 0xD7, 0xD7}, {0xDF, 0xDF, 0xDF},
        {0xFF, 0x9F, 0xFF}, {0x9F, 0x9F, 0xFF}, {0x9A, 0x8A, 0x9A}, {0x8C, 0x8C, 0x9C},
    };
    for (const Case& c : cases) {
        // Cast to int so that a failure prints the code as a number and not as a raw byte.
        SCOPED_TRACE(static_cast<int>(c.c));
        EXPECT_EQ(static_cast<unsigned char>(vorn::user::upperAnsi(static_cast<char>(c.c))),
                  c.upper);
        EXPECT_EQ(static_cast<unsigned char>(vorn::user::lowerAnsi(static_cast<char>(c.c))),
                  c.lower);
    }
}

// The control in a parent window.

constexpr int kEditId = 0x321;

// One WM_COMMAND as the parent received it, split into its three parts.
struct Notice {
    int id;
    int code;
    HWND from;
    // Lets a test compare the whole list at once, so order, sender and number of notices are
    // checked together.
    bool operator==(const Notice&) const = default;
};

// What the parent window has been told, and what it is to answer. Tests reach it through
// parentLog().
struct ParentLog {
    std::vector<Notice> notices;
    HBRUSH editBrush = nullptr;  // the answer to WM_CTLCOLOREDIT
};

// A window procedure gets no pointer to the test, so the log is one static object shared by every
// parent window. Only one field's notices can be told apart by code alone at a time, and makeField
// starts the log afresh.
ParentLog& parentLog() {
    static ParentLog log;
    return log;
}

// Records each notification and can lend the edit a background brush; everything else takes the
// default path.
LRESULT CALLBACK Parent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND) {
        // For a control's notification the low word of wParam is the control's id, the high word
        // the code, and lParam the control's window.
        parentLog().notices.push_back(
            {LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    // With no brush set the message goes on to DefWindowProcA, which gives the default colours.
    // Returning null here instead would hand the edit no brush at all.
    if (msg == WM_CTLCOLOREDIT && parentLog().editBrush != nullptr) {
        return reinterpret_cast<LRESULT>(parentLog().editBrush);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A parent at (100, 100), 300 x 100, with the edit at (10, 10) in it.
struct Field {
    // Owns the edit as its child: destroying the parent destroys both, which is how the tests
    // clean up.
    HWND parent;
    HWND edit;
};

// Needs a live session. With the defaults the edit is 200 x 24 outside and, less two pixels of
// sunken edge on each side, 196 x 20 inside; several tests count on those numbers.
Field makeField(DWORD style, DWORD exStyle = WS_EX_CLIENTEDGE, int width = 200, int height = 24,
                const char* text = "") {
    // Reset before the windows are made, so notices sent during creation would show up in the
    // test. A brush set by an earlier field is dropped here too, so a test must set its own after
    // this call.
    parentLog() = ParentLog();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Parent_Proc;
    // A system colour index is passed as a brush by adding one, which keeps index 0 distinct from
    // a null brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "EditParent";
    // Runs for every field. The result is not checked: if the class is still registered from an
    // earlier field, it has the same procedure and the same background.
    RegisterClassA(&wc);
    // A popup without a border, so its client area starts exactly at (100, 100) on the screen. The
    // screen positions in the mouse tests are worked out from that.
    HWND parent = CreateWindowExA(0, "EditParent", "Field", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                  100, nullptr, nullptr, nullptr, nullptr);
    // For a child window the menu argument carries the control id, which comes back in each
    // WM_COMMAND.
    HWND edit = CreateWindowExA(
        exStyle, "EDIT", text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
    return {parent, edit};
}

// Holds at most 255 characters, well above the longest text used here. The buffer starts zeroed,
// so a call that wrote nothing would give an empty string.
std::string textOf(HWND hwnd) {
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// Gives the selection as start and end in order, so it can't tell at which end the caret is.
// Without a selection both are the caret's position.
std::pair<DWORD, DWORD> selectionOf(HWND edit) {
    // Neither 99 is a position that the tests expect, so a message that fills in nothing can't
    // pass for a caret at 0.
    DWORD start = 99, end = 99;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
}

// The codes alone, in order of arrival, for tests where the id and the sender are not in question.
std::vector<int> codes() {
    std::vector<int> out;
    for (const Notice& n : parentLog().notices) out.push_back(n.code);
    return out;
}

// Runs until GetMessageA returns 0, that is until WM_QUIT arrives, so it is for sessions with a
// script that comes to an end. Use pump() where nothing will post a quit.
void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        // Turns key presses into WM_CHAR. Without it the control would get the keys but no
        // characters.
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Handles what is waiting and returns without blocking. WM_PAINT is among it, so the painting
// tests call this after each change and before they read pixels.
void pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

class EditMessageTest : public vorn::test::HeadlessTest {};

// Text set by the program is reported to the parent but is not a user's change: the modify flag
// stays clear and the caret goes to the start.
TEST_F(EditMessageTest, TextComesAndGoesThroughTheWindowTextAndTellsTheParent) {
    Field f = makeField(ES_AUTOHSCROLL);
    EXPECT_TRUE(SetWindowTextA(f.edit, "Hello"));
    EXPECT_EQ(textOf(f.edit), "Hello");
    EXPECT_EQ(GetWindowTextLengthA(f.edit), 5);
    EXPECT_EQ(SendMessageA(f.edit, WM_GETTEXTLENGTH, 0, 0), 5);
    EXPECT_EQ(selectionOf(f.edit), (std::pair<DWORD, DWORD>{0, 0}));
    EXPECT_EQ(parentLog().notices,
              (std::vector<Notice>{{kEditId, EN_UPDATE, f.edit}, {kEditId, EN_CHANGE, f.edit}}));
    EXPECT_EQ(SendMessageA(f.edit, EM_GETMODIFY, 0, 0), FALSE);
    // Room for two characters and the terminating null, so the copy is cut to "He" and the count
    // returned leaves out the null.
    char small[3] = {};
    EXPECT_EQ(GetWindowTextA(f.edit, small, sizeof small), 2);
    EXPECT_STREQ(small, "He");
}

// The cases run in turn on one control, and the order matters, since a start of -1 keeps the caret
// where the case before left it. After 4, 1 the caret is at 1, the end given second; after 2, 100
// it is at 6, the end of the text.
TEST_F(EditMessageTest, SelectionMessages) {
    Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "abcdef");
    struct Case {
        WPARAM start;
        LPARAM end;
        DWORD wantStart, wantEnd;
    };
    const Case cases[] = {
        {1, 3, 1, 3},
        {0, -1, 0, 6},
        {4, 1, 1, 4},                                // given backwards, reported in order
        {static_cast<WPARAM>(-1), 0, 1, 1},          // deselects, the caret (at 1) stays
        {2, 100, 2, 6},                              // cut to the text
        {static_cast<WPARAM>(0xFFFFFFFFu), 0, 6, 6}  // a 32-bit -1 as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SendMessageA(f.edit, EM_SETSEL, c.start, c.end);
        EXPECT_EQ(selectionOf(f.edit), (std::pair<DWORD, DWORD>{c.wantStart, c.wantEnd}));
        // With both pointers null the answer is only the return value, start in the low word and
        // end in the high word.
        EXPECT_EQ(SendMessageA(f.edit, EM_GETSEL, 0, 0), MAKELRESULT(c.wantStart, c.wantEnd));
    }
    EXPECT_TRUE(parentLog().notices.empty()) << "selecting changes no text";
}

TEST_F(EditMessageTest, ReplaceSelKeepsWithinTheLimitAndMarksTheTextModified) {
    Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "Hello world");
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLIMITTEXT, 0, 0), 30000);
    // Selects "Hello". Its five characters give way to three, so the caret ends at 3, behind the
    // new text, which is also where the next insert goes.
    SendMessageA(f.edit, EM_SETSEL, 0, 5);
    SendMessageA(f.edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("Bye"));
    EXPECT_EQ(textOf(f.edit), "Bye world");
    EXPECT_EQ(selectionOf(f.edit), (std::pair<DWORD, DWORD>{3, 3}));
    EXPECT_EQ(codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(SendMessageA(f.edit, EM_GETMODIFY, 0, 0), TRUE);
    SendMessageA(f.edit, EM_SETMODIFY, FALSE, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETMODIFY, 0, 0), FALSE);

    // "Bye world" has 9 characters, so a limit of 11 leaves room for two of the four exclamation
    // marks. The parent hears of the change first and of the refusal last.
    SendMessageA(f.edit, EM_LIMITTEXT, 11, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLIMITTEXT, 0, 0), 11);
    parentLog().notices.clear();
    SendMessageA(f.edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("!!!!"));
    EXPECT_EQ(textOf(f.edit), "Bye!! world") << "what fits of it goes in";
    EXPECT_EQ(codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));

    // The limit holds typing back, not the program's own text.
    EXPECT_TRUE(SetWindowTextA(f.edit, "a text longer than eleven"));
    EXPECT_EQ(GetWindowTextLengthA(f.edit), 25);
    // A limit of 0 means the largest one for a single line, not a field that takes nothing.
    SendMessageA(f.edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(f.edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

// Read-only stops WM_CHAR and the Delete key, while EM_REPLACESEL, which comes from the program,
// still works.
TEST_F(EditMessageTest, ReadOnlyRefusesTypingButNotTheProgram) {
    Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "fixed");
    EXPECT_EQ(SendMessageA(f.edit, EM_SETREADONLY, TRUE, 0), TRUE);
    EXPECT_NE(GetWindowLongA(f.edit, GWL_STYLE) & ES_READONLY, 0);
    // Puts the caret at the end, so that Backspace has a character it could take and Home has
    // somewhere to move from.
    SendMessageA(f.edit, EM_SETSEL, 5, 5);
    SendMessageA(f.edit, WM_CHAR, 'x', 1);
    // Backspace reaches the control as a character, Delete as a key press, so the two take
    // different paths and both are tried.
    SendMessageA(f.edit, WM_CHAR, VK_BACK, 1);
    // Moves the caret to 0, where Delete would have the "f" to take. The insert further on then
    // lands in front of the text.
    SendMessageA(f.edit, WM_KEYDOWN, VK_HOME, 1);
    SendMessageA(f.edit, WM_KEYDOWN, VK_DELETE, 1);
    EXPECT_EQ(textOf(f.edit), "fixed");
    EXPECT_EQ(selectionOf(f.edit), (std::pair<DWORD, DWORD>{0, 0})) << "the caret still moves";
    SendMessageA(f.edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(">"));
    EXPECT_EQ(textOf(f.edit), ">fixed");
    SendMessageA(f.edit, EM_SETREADONLY, FALSE, 0);
    EXPECT_EQ(GetWindowLongA(f.edit, GWL_STYLE) & ES_READONLY, 0);
    // The inserted ">" left the caret at 1, so the letter goes in after it.
    SendMessageA(f.edit, WM_CHAR, 'x', 1);
    EXPECT_EQ(textOf(f.edit), ">xfixed");
}

TEST_F(EditMessageTest, AnswersTheDialogManagerAndKeepsItsFont) {
    Field f = makeField(0);
    EXPECT_EQ(SendMessageA(f.edit, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS);
    HFONT font = CreateFontA(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana");
    SendMessageA(f.edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(f.edit, WM_GETFONT, 0, 0)), font);
    // The window goes first: WM_SETFONT only lends the font to the control, which must not be left
    // holding a deleted one.
    DestroyWindow(f.parent);
    DeleteObject(font);
}

// No clearing of the log is needed here: the list must hold just these two notices, so creating
// the edit must neither focus it nor report anything.
TEST_F(EditMessageTest, FocusIsToldToTheParent) {
    Field f = makeField(0);
    SetFocus(f.edit);
    SetFocus(f.parent);
    EXPECT_EQ(parentLog().notices, (std::vector<Notice>{{kEditId, EN_SETFOCUS, f.edit},
                                                        {kEditId, EN_KILLFOCUS, f.edit}}));
}

// Typing and keys from the script.

struct TypingCase {
    const char* name;
    // One step to a line, each ended by a newline.
    std::string script;
    DWORD style;
    std::string expected;
    // Where both ends of the selection must be afterwards, so each case also checks that no
    // selection is left.
    DWORD caret;
};

class EditTypingTest : public ::testing::TestWithParam<TypingCase> {};

// The session with its script comes first, then the window, then the focus, because typed keys go
// to the window that has the focus when the script runs.
TEST_P(EditTypingTest, TypesWhereTheCaretIs) {
    const TypingCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(c.script);
    Field f = makeField(c.style);
    SetFocus(f.edit);
    runScript();
    EXPECT_EQ(textOf(f.edit), c.expected);
    EXPECT_EQ(selectionOf(f.edit), (std::pair<DWORD, DWORD>{c.caret, c.caret}));
    // Several cases expect a key to do nothing. Without this check a step that the session could
    // not carry out would pass for one of them.
    EXPECT_TRUE(session.events("script-error").empty());
}

constexpr DWORD kScroll = ES_AUTOHSCROLL;

// The carets can be followed by hand. In LeftThenDelete it goes from 5 to 3 and Delete takes the
// second "l". In UpAndDownMoveAlongTheLine it goes 3, 2, 1, 2, so the dash lands before the "c"
// and the caret ends at 3. NumberTakesDigitsOnly drops each wrong character by itself and keeps
// the digits around it.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTypingTest,
    ::testing::Values(
        TypingCase{"Type", "type Hello, world\n", kScroll, "Hello, world", 12},
        TypingCase{"Backspace", "type Hello\nkey Backspace\n", kScroll, "Hell", 4},
        TypingCase{"LeftThenDelete", "type Hello\nkey Left\nkey Left\nkey Delete\n", kScroll,
                   "Helo", 3},
        TypingCase{"HomeThenType", "type Hello\nkey Home\ntype >\n", kScroll, ">Hello", 1},
        TypingCase{"EndAfterLeft", "type abc\nkey Left\nkey Left\nkey End\ntype d\n", kScroll,
                   "abcd", 4},
        TypingCase{"ShiftLeftSelectsAndTypingReplaces",
                   "type abc\nkey Shift+Left\nkey Shift+Left\ntype Z\n", kScroll, "aZ", 2},
        TypingCase{"ShiftHomeThenBackspaceClears", "type abc\nkey Shift+Home\nkey Backspace\n",
                   kScroll, "", 0},
        TypingCase{"UpAndDownMoveAlongTheLine", "type abc\nkey Up\nkey Up\nkey Down\ntype -\n",
                   kScroll, "ab-c", 3},
        TypingCase{"ControlLeftMovesByWord", "type one two\nkey Control+Left\ntype X\n", kScroll,
                   "one Xtwo", 5},
        TypingCase{"KeysTypeLettersShiftedOrNot", "key A\nkey Shift+B\nkey 3\n", kScroll, "aB3", 3},
        TypingCase{"ControlLettersTypeNothing", "type ab\nkey Control+C\n", kScroll, "ab", 2},
        TypingCase{"NumberTakesDigitsOnly", "type a1b2 3\n", kScroll | ES_NUMBER, "123", 3},
        TypingCase{"Uppercase", "type MixEd\xe9\n", kScroll | ES_UPPERCASE, "MIXED\xc9", 6},
        TypingCase{"Lowercase", "type MixEd\xc9\n", kScroll | ES_LOWERCASE, "mixed\xe9", 6},
        TypingCase{"ReadOnlyTakesNothing", "type abc\nkey Backspace\n", kScroll | ES_READONLY, "",
                   0},
        TypingCase{"TabReturnAndEscapeTypeNothing", "type a\nkey Tab\nkey Return\nkey Escape\n",
                   kScroll, "a", 1}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Three edits give three pairs: "a", "b", and the Backspace, which takes the "a" since Left moved
// the caret to 1. The Left itself sends nothing.
TEST(EditNotifyTest, EachTypedCharacterIsAnUpdateThenAChange) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("type ab\nkey Left\nkey Backspace\n");
    Field f = makeField(ES_AUTOHSCROLL);
    SetFocus(f.edit);
    // Drops the EN_SETFOCUS that the line above caused.
    parentLog().notices.clear();
    runScript();
    EXPECT_EQ(codes(),
              (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
    EXPECT_EQ(textOf(f.edit), "b");
    EXPECT_EQ(SendMessageA(f.edit, EM_GETMODIFY, 0, 0), TRUE);
}

// Forty letters are typed under three conditions: a limit of 3, a narrow field without scrolling,
// and the same narrow field with scrolling, where all of them go in.
TEST(EditNotifyTest, TypingPastTheLimitOrTheFieldIsRefusedAndTold) {
    struct Case {
        DWORD style;
        int width;
        WPARAM limit;
        // Empty means that the count depends on the font's width, so only a range is checked.
        std::string expected;
    };
    const std::string typed(40, 'W');
    for (const Case& c : {Case{ES_AUTOHSCROLL, 200, 3, "WWW"}, Case{0, 40, 0, ""},
                          Case{ES_AUTOHSCROLL, 40, 0, typed}}) {
        SCOPED_TRACE(c.width);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session("type " + typed + "\n");
        Field f = makeField(c.style, WS_EX_CLIENTEDGE, c.width);
        // 0 stands for leaving the limit alone. Sending it would set the largest limit instead.
        if (c.limit != 0) SendMessageA(f.edit, EM_LIMITTEXT, c.limit, 0);
        SetFocus(f.edit);
        parentLog().notices.clear();
        runScript();
        std::string text = textOf(f.edit);
        std::vector<int> all = codes();
        auto refusals = std::count(all.begin(), all.end(), EN_MAXTEXT);
        if (!c.expected.empty()) {
            EXPECT_EQ(text, c.expected);
        } else {
            // Without ES_AUTOHSCROLL the field holds what its width shows.
            EXPECT_GT(text.size(), 1u);
            EXPECT_LT(text.size(), typed.size());
        }
        // One EN_MAXTEXT for each character refused: with a limit of 3, 37 of the 40. Where all
        // fit, none.
        EXPECT_EQ(refusals, static_cast<long>(typed.size() - text.size()));
    }
}

// The mouse. A big font makes each character wide, so a click a quarter into a character is
// before it, three quarters into it after it, wherever the text starts within a few pixels.

struct Wide {
    // Belongs to the caller, who deletes it after the window that uses it is gone.
    HFONT font;
    int width;  // of one W
};

// Gives the edit the font and measures the same font on a screen device context, so that the tests
// can work out where each character lies.
Wide wideFont(HWND edit) {
    HFONT font = CreateFontA(-40, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Verdana");
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    SIZE size{};
    GetTextExtentPoint32A(hdc, "W", 1, &size);
    // A font must not be deleted while it is selected, so the old one goes back before the context
    // is released.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    return {font, size.cx};
}

// The scripts hold pixel positions and have to be complete when their session is made, so a first
// session without a script measures the letter.
TEST(EditMouseTest, APressPutsTheCaretAtTheCharacterAndADragSelects) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession probe;
    int w = 0;
    {
        Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 280, 60, "WWWW");
        w = wideFont(f.edit).width;
    }
    // Above 16, a quarter of a letter is more than 4 pixels, so the small gap before the text
    // can't push a click into the other half of its letter.
    ASSERT_GT(w, 16);
    // The edit's client area starts at 100 + 10 + 2 (the sunken edge) on the screen.
    auto x = [w](int chars, int quarters) { return 112 + chars * w + quarters * w / 4; };
    struct Case {
        std::string script;
        std::pair<DWORD, DWORD> selection;
    };
    // With w at 40, x(1, 1) is 112 + 40 + 10 = 162, in the left half of the second letter, so the
    // caret goes to 1; x(1, 3) is 182, in its right half, so it goes to 2. The drag is pressed at
    // caret 3 and let go at 1, which selects 1 to 3. A height of 130 is inside the field, whose
    // client area runs from 112 to 168.
    const Case cases[] = {
        {"click " + std::to_string(x(1, 1)) + " 130\n", {1, 1}},
        {"click " + std::to_string(x(1, 3)) + " 130\n", {2, 2}},
        {"click " + std::to_string(x(0, 0) + 1) + " 130\n", {0, 0}},
        {"click 370 130\n", {4, 4}},
        {"press " + std::to_string(x(3, 1)) + " 130\nmove " + std::to_string(x(0, 3)) +
             " 130\nrelease " + std::to_string(x(0, 3)) + " 130\n",
         {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        vorn::test::HeadlessSession session(c.script);
        Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 280, 60, "WWWW");
        Wide wide = wideFont(f.edit);
        runScript();
        EXPECT_EQ(GetFocus(), f.edit) << "a press gives the edit the focus";
        EXPECT_EQ(selectionOf(f.edit), c.selection);
        // The capture that lets a drag go on outside the edit must be given up with the button, or
        // later mouse input would still go to it.
        EXPECT_EQ(GetCapture(), nullptr);
        // The window before its font, and both in each round, as the next round makes its own.
        DestroyWindow(f.parent);
        DeleteObject(wide.font);
    }
}

// The client area is 56 pixels wide, far too narrow for forty digits. Which character lies under a
// click at its left edge therefore tells how far the text has scrolled.
TEST(EditMouseTest, LongTextScrollsToKeepTheCaretInView) {
    vorn::test::TempDir dir;
    // After typing the end is in view, so a press at the left edge lands well into the text;
    // after Home the start is in view again.
    vorn::test::HeadlessSession session(
        "type 0123456789012345678901234567890123456789\nclick 113 120\nkey Home\nkey Right\n");
    Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 60, 24);
    SetFocus(f.edit);
    DWORD pressedAt = 0;
    MSG msg;
    // A loop of its own instead of runScript(), because the selection must be read in the middle
    // of the script.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
        // Read after the message was dispatched, and before Home and Right move the caret away
        // from where the click put it.
        if (msg.message == WM_LBUTTONUP) pressedAt = selectionOf(f.edit).first;
    }
    EXPECT_GT(pressedAt, 20u);
    // Home goes to 0 and Right to 1.
    EXPECT_EQ(selectionOf(f.edit), (std::pair<DWORD, DWORD>{1, 1}));
    // The caret, one column of the text colour, is inside the field.
    RECT client;
    GetClientRect(f.edit, &client);
    EXPECT_GT(vorn::test::countPixels(f.edit, client, GetSysColor(COLOR_WINDOWTEXT)), 0);
}

// The look.

class EditPaintTest : public vorn::test::HeadlessTest {
protected:
    // The area inside the border, from (0, 0); pixel counts on the edit itself are taken over it.
    RECT clientOf(HWND hwnd) {
        RECT r;
        GetClientRect(hwnd, &r);
        return r;
    }
    // The edit's window rectangle in its parent's client coordinates.
    RECT frameOf(HWND edit) {
        // The border lies outside the edit's client area, so it has to be read through the parent.
        // With the usual field the screen rectangle starts at (110, 110) and the parent's client
        // area at (100, 100), which gives (10, 10) to (210, 34).
        RECT r;
        GetWindowRect(edit, &r);
        POINT origin{0, 0};
        ClientToScreen(GetParent(edit), &origin);
        OffsetRect(&r, -origin.x, -origin.y);
        return r;
    }
};

// The edge is two pixels deep, so two points are taken at the top left and two at the bottom
// right, going inwards. Right and bottom of a rectangle lie just outside it, hence the - 1 and -
// 2.
TEST_F(EditPaintTest, ASunkenFieldInTheWindowColour) {
    Field f = makeField(ES_AUTOHSCROLL);
    pump();
    RECT frame = frameOf(f.edit);
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.left, frame.top), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.left + 1, frame.top + 1),
              GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.right - 1, frame.bottom - 1),
              GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.right - 2, frame.bottom - 2),
              GetSysColor(COLOR_3DLIGHT));
    RECT client = clientOf(f.edit);
    EXPECT_EQ(client.right, 200 - 4);
    EXPECT_EQ(vorn::test::countPixels(f.edit, client, GetSysColor(COLOR_WINDOW)),
              client.right * client.bottom)
        << "an empty unfocused field is all background";
}

// The extended style is 0 here because the default would add the sunken edge. One pixel in, the
// background must already begin.
TEST_F(EditPaintTest, APlainBorderIsOneLineOfTheFrameColour) {
    Field f = makeField(ES_AUTOHSCROLL | WS_BORDER, 0);
    pump();
    RECT frame = frameOf(f.edit);
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.left, frame.top), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.right - 1, frame.bottom - 1),
              GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(vorn::test::pixelAt(f.parent, frame.left + 1, frame.top + 1),
              GetSysColor(COLOR_WINDOW));
}

// The read-only case sets the parent's brush too, and the face colour must still win. The disabled
// one leaves the brush unset.
TEST_F(EditPaintTest, TheBackgroundIsTheParentsBrushOrTheFaceWhenReadOnlyOrDisabled) {
    struct Case {
        DWORD style;
        bool disabled;
        bool parentBrush;
        COLORREF expected;
    };
    const COLORREF red = RGB(200, 0, 0);
    const Case cases[] = {{0, false, true, red},
                          {ES_READONLY, false, true, GetSysColor(COLOR_BTNFACE)},
                          {0, true, false, GetSysColor(COLOR_BTNFACE)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Field f = makeField(c.style | ES_AUTOHSCROLL);
        HBRUSH brush = CreateSolidBrush(red);
        if (c.parentBrush) parentLog().editBrush = brush;
        if (c.disabled) EnableWindow(f.edit, FALSE);
        // The brush is set after the window was made, so the field is marked for painting again to
        // be sure that the new background is used.
        InvalidateRect(f.edit, nullptr, TRUE);
        pump();
        // The field is empty and (150, 5) is well inside its 196 x 20 pixels, so this point shows
        // nothing but background.
        EXPECT_EQ(vorn::test::pixelAt(f.edit, 150, 5), c.expected);
        DestroyWindow(f.parent);
        // Deleted after the window that paints with it.
        DeleteObject(brush);
    }
}

// The selection is hidden when the edit lacks the focus, unless ES_NOHIDESEL keeps it in view. Its
// highlight colour tells which.
TEST_F(EditPaintTest, TheSelectionShowsWhileFocusedAndTheCaretWithIt) {
    struct Case {
        DWORD style;
        bool focused;
        bool selectionShown;
    };
    for (const Case& c :
         {Case{0, true, true}, Case{0, false, false}, Case{ES_NOHIDESEL, false, true}}) {
        SCOPED_TRACE(c.style + c.focused);
        Field f = makeField(c.style | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "Selected");
        if (c.focused) SetFocus(f.edit);
        SendMessageA(f.edit, EM_SETSEL, 0, -1);
        pump();
        RECT client = clientOf(f.edit);
        EXPECT_EQ(vorn::test::countPixels(f.edit, client, GetSysColor(COLOR_HIGHLIGHT)) > 0,
                  c.selectionShown);
        DestroyWindow(f.parent);
    }
}

// The field is empty, so anything in it that differs from the background is the caret.
TEST_F(EditPaintTest, TheCaretIsOneColumnWhileFocused) {
    Field f = makeField(ES_AUTOHSCROLL);
    pump();
    RECT client = clientOf(f.edit);
    COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
    EXPECT_EQ(vorn::test::countPixels(f.edit, client, ink), 0);
    SetFocus(f.edit);
    pump();
    RECT caret = vorn::test::inkBox(f.edit, client, GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(caret.right - caret.left, 1);
    EXPECT_GT(caret.bottom - caret.top, 8);
    // The box is one pixel wide, so as many ink pixels as it is high means an unbroken line in the
    // text colour.
    EXPECT_EQ(vorn::test::countPixels(f.edit, client, ink), caret.bottom - caret.top);
    SetFocus(f.parent);
    pump();
    EXPECT_EQ(vorn::test::countPixels(f.edit, client, ink), 0);
}

// Compares the password field with a plain one that holds three stars: the same amount of
// background and the same box around the ink.
TEST_F(EditPaintTest, APasswordShowsAStarForEachCharacter) {
    Field secret = makeField(ES_PASSWORD | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "abc");
    pump();
    RECT client = clientOf(secret.edit);
    COLORREF paper = GetSysColor(COLOR_WINDOW);
    int secretPaper = vorn::test::countPixels(secret.edit, client, paper);
    RECT secretBox = vorn::test::inkBox(secret.edit, client, paper);
    // Each field is made at the same place on the screen, so the earlier one goes before the next
    // is painted.
    DestroyWindow(secret.parent);
    Field stars = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "***");
    pump();
    // Rules out a blank field, which would otherwise compare equal to another blank one.
    EXPECT_LT(secretPaper, client.right * client.bottom);
    EXPECT_EQ(vorn::test::countPixels(stars.edit, client, paper), secretPaper);
    RECT starsBox = vorn::test::inkBox(stars.edit, client, paper);
    EXPECT_TRUE(EqualRect(&secretBox, &starsBox));
    char buffer[8] = {};
    DestroyWindow(stars.parent);
    Field again = makeField(ES_PASSWORD, WS_EX_CLIENTEDGE, 200, 24, "abc");
    GetWindowTextA(again.edit, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "abc") << "the program still reads the text itself";
}

// Both colours are counted, as gray text with some normal text left in it would pass the first
// check alone.
TEST_F(EditPaintTest, DisabledTextIsGray) {
    Field f = makeField(ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 200, 24, "Gray");
    EnableWindow(f.edit, FALSE);
    pump();
    RECT client = clientOf(f.edit);
    EXPECT_GT(vorn::test::countPixels(f.edit, client, GetSysColor(COLOR_GRAYTEXT)), 0);
    EXPECT_EQ(vorn::test::countPixels(f.edit, client, GetSysColor(COLOR_WINDOWTEXT)), 0);
}

TEST_F(EditPaintTest, AlignmentPlacesTheText) {
    struct Case {
        DWORD style;
        // Negative values are marks, not positions: -1 asks for ink that starts near the left
        // edge, -2 for ink that ends near the right edge. 98 is half of 196.
        int expectedMiddle;  // of the ink, in a field 196 pixels wide
    };
    for (const Case& c : {Case{ES_LEFT, -1}, Case{ES_CENTER, 98}, Case{ES_RIGHT, -2}}) {
        SCOPED_TRACE(c.style);
        Field f = makeField(c.style, WS_EX_CLIENTEDGE, 200, 24, "Text");
        pump();
        RECT client = clientOf(f.edit);
        RECT ink = vorn::test::inkBox(f.edit, client, GetSysColor(COLOR_WINDOW));
        // A field that painted no text has no ink to place, so the comparisons below would mean
        // nothing.
        ASSERT_GT(ink.right, ink.left);
        if (c.expectedMiddle == -1) {
            EXPECT_LE(ink.left, 4);
        } else if (c.expectedMiddle == -2) {
            EXPECT_GE(ink.right, client.right - 4);
        } else {
            EXPECT_NEAR((ink.left + ink.right) / 2, c.expectedMiddle, 3);
        }
        DestroyWindow(f.parent);
    }
}

// Cut, copy and paste through the clipboard.

// Puts text on the clipboard as the window, as a program copies; "" for an empty clipboard.
void putOnClipboard(HWND window, const std::string& text) {
    // Returns from this helper only; the test that called it goes on with the failure recorded.
    // The window is needed because EmptyClipboard makes it the owner, and data can't be set
    // without one.
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    if (!text.empty()) {
        // One byte more for the terminating null, by which readers of CF_TEXT find the end.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
        std::copy_n(text.c_str(), text.size() + 1, static_cast<char*>(GlobalLock(block)));
        GlobalUnlock(block);
        // From here on the block belongs to the clipboard, so it is unlocked before and not freed
        // here.
        SetClipboardData(CF_TEXT, block);
    }
    CloseClipboard();
}

// Tells three states apart: the text itself, "(none)" when there is no text on the clipboard, and
// "(not open)" when it could not be opened.
std::string clipboardText() {
    std::string text = "(none)";
    if (!OpenClipboard(nullptr)) return "(not open)";
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        // Copied into the string while the block is locked and the clipboard open. The block stays
        // the clipboard's, so it is not freed.
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

struct ClipboardCase {
    const char* name;
    DWORD style;
    std::string text;
    DWORD selStart, selEnd;
    std::string clipboard;  // before the keys
    std::string keys;
    std::string expectedText;
    // "(none)" where the clipboard must still be empty.
    std::string expectedClipboard;
    // All the codes sent while the script runs, so an empty list says that the parent hears
    // nothing.
    std::vector<int> notices;
    // 0 leaves the control's own limit in place.
    WPARAM limit = 0;
};

class EditClipboardTest : public ::testing::TestWithParam<ClipboardCase> {};

// The text and the limit come first, then the selection, the clipboard and the focus, and the log
// is cleared last, so that only what the keys cause is compared.
TEST_P(EditClipboardTest, CutCopyAndPasteByKeys) {
    const ClipboardCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(c.keys);
    Field f = makeField(kScroll | c.style, WS_EX_CLIENTEDGE, 200, 24, c.text.c_str());
    if (c.limit != 0) SendMessageA(f.edit, EM_LIMITTEXT, c.limit, 0);
    SendMessageA(f.edit, EM_SETSEL, c.selStart, static_cast<LPARAM>(c.selEnd));
    putOnClipboard(f.parent, c.clipboard);
    SetFocus(f.edit);
    parentLog().notices.clear();
    runScript();
    EXPECT_EQ(textOf(f.edit), c.expectedText);
    EXPECT_EQ(clipboardText(), c.expectedClipboard);
    EXPECT_EQ(codes(), c.notices);
    EXPECT_TRUE(session.events("script-error").empty());
}

// The first of the two is an empty list, for keys that leave the text alone.
const std::vector<int> kQuiet, kChanged = {EN_UPDATE, EN_CHANGE};
const std::vector<int> kChangedTwice = {EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE};
const std::vector<int> kChangedToTheLimit = {EN_UPDATE, EN_CHANGE, EN_MAXTEXT},
                       kFull = {EN_MAXTEXT};

// With "abc" and a limit of 8 there is room for five characters, so "defgh" goes in. With a limit
// of 2 and one of three characters selected, the two left already fill it, so nothing goes in and
// the selected one is kept. A number field refuses "2a4" as a whole, whereas typing drops only the
// wrong character. Changes of case and cuts to the first line affect the text but not the
// clipboard.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditClipboardTest,
    ::testing::Values(
        ClipboardCase{"ControlCCopies", 0, "hello world", 0, 5, "old", "key Control+C\n",
                      "hello world", "hello", kQuiet},
        ClipboardCase{"ControlInsertCopies", 0, "hello world", 6, 11, "old", "key Control+Insert\n",
                      "hello world", "world", kQuiet},
        ClipboardCase{"NothingSelectedCopiesNothing", 0, "hello", 2, 2, "old", "key Control+C\n",
                      "hello", "old", kQuiet},
        ClipboardCase{"ControlXCuts", 0, "hello world", 5, 11, "old", "key Control+X\n", "hello",
                      " world", kChanged},
        ClipboardCase{"ShiftDeleteCuts", 0, "hello world", 0, 6, "old", "key Shift+Delete\n",
                      "world", "hello ", kChanged},
        ClipboardCase{"ControlVReplacesTheSelection", 0, "hello world", 6, 11, "there",
                      "key Control+V\n", "hello there", "there", kChanged},
        ClipboardCase{"ShiftInsertPastesAtTheCaret", 0, "C:\\Tools", 3, 3, "My ",
                      "key Shift+Insert\n", "C:\\My Tools", "My ", kChanged},
        ClipboardCase{"APasteTakesTheFirstLineOnly", 0, "", 0, 0, "C:\\Tools\r\nsecond",
                      "key Control+V\n", "C:\\Tools", "C:\\Tools\r\nsecond", kChanged},
        ClipboardCase{"AnEmptyClipboardPastesNothing", 0, "abc", 0, 3, "", "key Control+V\n", "abc",
                      "(none)", kQuiet},
        ClipboardCase{"CutThenPasteElsewhere", 0, "one two", 0, 4, "",
                      "key Control+X\nkey End\nkey Control+V\n", "twoone ", "one ", kChangedTwice},
        ClipboardCase{"APasswordIsNeverCopied", ES_PASSWORD, "secret", 0, 6, "old",
                      "key Control+C\nkey Control+Insert\n", "secret", "old", kQuiet},
        ClipboardCase{"APasswordIsNeverCut", ES_PASSWORD, "secret", 0, 6, "old",
                      "key Control+X\nkey Shift+Delete\n", "secret", "old", kQuiet},
        ClipboardCase{"APasswordTakesAPaste", ES_PASSWORD, "", 0, 0, "pass", "key Control+V\n",
                      "pass", "pass", kChanged},
        ClipboardCase{"ReadOnlyCopies", ES_READONLY, "fixed", 0, 5, "old", "key Control+C\n",
                      "fixed", "fixed", kQuiet},
        ClipboardCase{"ReadOnlyIsNeverCut", ES_READONLY, "fixed", 0, 5, "old",
                      "key Control+X\nkey Shift+Delete\n", "fixed", "old", kQuiet},
        ClipboardCase{"ReadOnlyTakesNoPaste", ES_READONLY, "fixed", 0, 5, "new",
                      "key Control+V\nkey Shift+Insert\n", "fixed", "new", kQuiet},
        ClipboardCase{"ANumberTakesDigits", ES_NUMBER, "1", 1, 1, "234", "key Control+V\n", "1234",
                      "234", kChanged},
        ClipboardCase{"ANumberRefusesAnythingElse", ES_NUMBER, "1", 1, 1, "2a4", "key Control+V\n",
                      "1", "2a4", kQuiet},
        ClipboardCase{"ThePasteIsCutToTheLimit", 0, "abc", 3, 3, "defghijk", "key Control+V\n",
                      "abcdefgh", "defghijk", kChangedToTheLimit, 8},
        ClipboardCase{"AtTheLimitNothingGoesInAndTheSelectionStays", 0, "abc", 1, 2, "xy",
                      "key Control+V\n", "abc", "xy", kFull, 2},
        ClipboardCase{"UppercaseTurnsThePaste", ES_UPPERCASE, "", 0, 0, "caf\xe9",
                      "key Control+V\n", "CAF\xc9", "caf\xe9", kChanged}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The same actions sent as messages, each starting from the state that the one before left, on the
// text and the clipboard alike.
TEST(EditClipboardMessageTest, CopyCutPasteAndClearAsMessages) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    Field f = makeField(kScroll, WS_EX_CLIENTEDGE, 200, 24, "alpha beta");
    SendMessageA(f.edit, EM_SETSEL, 0, 6);
    SendMessageA(f.edit, WM_CUT, 0, 0);
    EXPECT_EQ(textOf(f.edit), "beta");
    EXPECT_EQ(clipboardText(), "alpha ");
    // Puts the caret behind "beta", so the paste shows that the text goes where the caret is and
    // not back to where it was cut.
    SendMessageA(f.edit, EM_SETSEL, 4, 4);
    SendMessageA(f.edit, WM_PASTE, 0, 0);
    EXPECT_EQ(textOf(f.edit), "betaalpha ");
    SendMessageA(f.edit, EM_SETSEL, 0, 4);
    SendMessageA(f.edit, WM_COPY, 0, 0);
    EXPECT_EQ(clipboardText(), "beta");
    // Takes the selection of 0 to 4 that the copy left in place.
    SendMessageA(f.edit, WM_CLEAR, 0, 0);
    EXPECT_EQ(textOf(f.edit), "alpha ");
    EXPECT_EQ(clipboardText(), "beta") << "clearing leaves the clipboard alone";
    // The copy went to the desktop's clipboard, in the record as the program's text.
    std::vector<vorn::host::Event> copies = session.events("clipboard");
    // Only the cut and the copy are recorded; the paste and the clear add nothing.
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].str("text"), "alpha ");
    EXPECT_EQ(copies[1].str("text"), "beta");
}

// The style is 0, so the width of the field limits a paste as it does typing. The number that fits
// depends on the font, hence a range here.
TEST(EditClipboardMessageTest, WithoutAutoScrollAPasteIsCutToTheField) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    Field f = makeField(0, WS_EX_CLIENTEDGE, 60);
    const std::string wide(40, 'W');
    putOnClipboard(f.parent, wide);
    parentLog().notices.clear();
    SendMessageA(f.edit, WM_PASTE, 0, 0);
    std::string text = textOf(f.edit);
    EXPECT_GT(text.size(), 1u);
    EXPECT_LT(text.size(), wide.size());
    EXPECT_EQ(codes(), (std::vector<int>{EN_UPDATE, EN_CHANGE, EN_MAXTEXT}));
    // One more character would not have fitted: typing one is refused.
    SendMessageA(f.edit, WM_CHAR, 'W', 1);
    // Every letter is a "W" of the same width, so one more would have been part of the paste if
    // there had been room for it.
    EXPECT_EQ(textOf(f.edit), text);
}

}  // namespace
