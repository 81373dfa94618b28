// The EDIT control and the list box with text of the UTF-8 code page: the caret and the
// selection stand only between characters, Backspace, Delete and the arrows take whole ones, the
// limit never cuts one, a character typed byte by byte goes in once whole, and the mouse lands
// between characters; the list box finds an item by a character of several bytes.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Harness.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/User/EditPaint.h"
#include "Platform/User/EditText.h"
#include "Platform/Win32.h"

namespace {

using vorn::user::EditText;

// a, ü (2 bytes), 图 (3), an emoji (4), b: characters start at 0, 1, 3, 6 and 10.
const std::string kMixed =
    "a\xC3\xBC\xE5\x9B\xBE\xF0\x9F\x98\x80"
    "b";
const std::string kPicture = "\xE5\x9B\xBE";  // 图

class Utf8Test : public vorn::test::HeadlessTest {
protected:
    // Runs before each test body, so every model, edit control and list box below is made with
    // UTF-8 active.
    void SetUp() override { vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageUtf8); }
};

struct ModelCase {
    const char* name;
    // All positions here are byte offsets into the text, not character counts.
    std::size_t caret, anchor;
    // The one operation under test, applied to a model holding kMixed with the given caret and
    // anchor.
    std::function<void(EditText&)> act;
    std::string text;
    std::size_t wantCaret, wantAnchor;
};

class EditTextUtf8Test : public Utf8Test, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(EditTextUtf8Test, MovesAndEditsTakeWholeCharacters) {
    const ModelCase& c = GetParam();
    EditText model(kMixed, c.caret, c.anchor);
    c.act(model);
    EXPECT_EQ(model.text(), c.text);
    EXPECT_EQ(model.caret(), c.wantCaret);
    EXPECT_EQ(model.anchor(), c.wantAnchor);
}

// In select(2, 8), 2 lies inside ü and 8 inside the emoji, so anchor and caret go back to 1 and 6.
// For the limit of 16, kMixed has 11 bytes: one picture makes 14, a second would make 17 and stays
// out. The double click at 4 lands inside 图 and takes bytes 0 to 6, as the emoji ends the word;
// Control+Right stops there for the same reason. The last argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditTextUtf8Test,
    ::testing::Values(ModelCase{"RightStepsOverTheEmoji", 6, 6, [](EditText& m) { m.right(false); },
                                kMixed, 10, 10},
                      ModelCase{"LeftStepsBackOverTheIdeograph", 6, 6,
                                [](EditText& m) { m.left(false); }, kMixed, 3, 3},
                      ModelCase{"ShiftLeftSelectsTheUmlaut", 3, 3,
                                [](EditText& m) { m.left(true); }, kMixed, 1, 3},
                      ModelCase{"BackspaceTakesTheIdeograph", 6, 6,
                                [](EditText& m) { m.deleteBack(); },
                                "a\xC3\xBC\xF0\x9F\x98\x80"
                                "b",
                                3, 3},
                      ModelCase{"DeleteTakesTheEmoji", 6, 6, [](EditText& m) { m.deleteForward(); },
                                "a\xC3\xBC\xE5\x9B\xBE"
                                "b",
                                6, 6},
                      ModelCase{"ASelectionInsideCharactersGoesToTheirStarts", 0, 0,
                                [](EditText& m) { m.select(2, 8); }, kMixed, 6, 1},
                      ModelCase{"ACaretPutInsideACharacterStandsBeforeIt", 0, 0,
                                [](EditText& m) { m.moveTo(4, false); }, kMixed, 3, 3},
                      ModelCase{"TheLimitLetsInNoHalfCharacter", 11, 11,
                                [](EditText& m) { m.replaceSelection(kPicture + kPicture, 16); },
                                kMixed + kPicture, 14, 14},
                      ModelCase{"ADoubleClickTakesTheLettersAndTheIdeograph", 0, 0,
                                [](EditText& m) { m.selectWordAt(4); }, kMixed, 6, 0},
                      ModelCase{"ControlRightStopsAtTheEmoji", 0, 0,
                                [](EditText& m) { m.right(false, true); }, kMixed, 6, 6}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

constexpr int kEditId = 0x321;

// Returns the edit control alone; its parent is a plain visible window that exists only to hold
// it.
HWND makeEdit(DWORD style, const std::string& text = "") {
    HWND parent = CreateWindowExA(0, "STATIC", "Field", WS_POPUP | WS_VISIBLE, 100, 100, 300, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    return CreateWindowExA(
        WS_EX_CLIENTEDGE, "EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 24,
        parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)), nullptr, nullptr);
}

std::string textOf(HWND hwnd) {
    // Holds 255 bytes and the terminator, far more than the texts used here.
    char buffer[256] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

void typeBytes(HWND hwnd, const std::string& bytes) {
    // One WM_CHAR for each byte, as a multibyte character arrives. The cast matters where char is
    // signed: 0xE5 would otherwise be widened to a huge value.
    for (char c : bytes) SendMessageA(hwnd, WM_CHAR, static_cast<unsigned char>(c), 0);
}

using EditUtf8Test = Utf8Test;

TEST_F(EditUtf8Test, ACharacterTypedByteByByteGoesInOnceWhole) {
    HWND edit = makeEdit(ES_AUTOHSCROLL);
    // The first two of the three bytes of 图; the control must hold them back until the third.
    typeBytes(edit, "\xE5\x9B");
    EXPECT_EQ(textOf(edit), "") << "nothing of a character half typed";
    typeBytes(edit, "\xBE");
    EXPECT_EQ(textOf(edit), kPicture);
    // A byte that cannot go on drops what came before it; a stray one is dropped.
    typeBytes(edit, "\xE5x\x80\xC3\xBC");
    EXPECT_EQ(textOf(edit), kPicture + "x\xC3\xBC");
    typeBytes(edit, "\b");
    EXPECT_EQ(textOf(edit), kPicture + "x") << "Backspace takes the whole umlaut";
    // Home puts the caret before the picture, so one Delete has to remove all three of its bytes.
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(textOf(edit), "x");
}

TEST_F(EditUtf8Test, TheLimitRefusesACharacterThatWouldNotFitWhole) {
    HWND edit = makeEdit(ES_AUTOHSCROLL, "ab");
    // The limit counts bytes: "ab" uses two of the four, which leaves too few for 图 but exactly
    // enough for ü.
    SendMessageA(edit, EM_LIMITTEXT, 4, 0);
    SendMessageA(edit, EM_SETSEL, 2, 2);
    typeBytes(edit, kPicture);
    EXPECT_EQ(textOf(edit), "ab") << "three bytes do not fit in two";
    typeBytes(edit, "\xC3\xBC");
    EXPECT_EQ(textOf(edit), "ab\xC3\xBC");
    // Emptying the text leaves the limit in force. Of kMixed, a and ü take 3 bytes and the
    // ideograph would bring it to 6, so the text is cut at 3.
    SetWindowTextA(edit, "");
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(kMixed.c_str()));
    EXPECT_EQ(textOf(edit), "a\xC3\xBC") << "cut before the ideograph, not inside it";
}

TEST_F(EditUtf8Test, TheMouseAndTheCapitalsKeepToCharacters) {
    HWND edit = makeEdit(ES_AUTOHSCROLL | ES_UPPERCASE);
    typeBytes(edit, "\xC3\xBC" + kPicture + "\xC3\xA9");
    EXPECT_EQ(textOf(edit), "\xC3\x9C" + kPicture + "\xC3\x89") << "ü and é in capitals";
    // Ü takes 2 bytes, 图 3 and É 2, which gives these starts and the end at 7.
    const std::vector<DWORD> starts = {0, 2, 5, 7};
    // Clicks at every x across the control, past the end of the text too, so each rounding between
    // two characters is tried.
    for (int x = 0; x < 200; ++x) {
        SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 10));
        SendMessageA(edit, WM_LBUTTONUP, 0, MAKELPARAM(x, 10));
        // 99 is not among the starts, so a message that left start unset would fail the check.
        DWORD start = 99, end = 99;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        EXPECT_NE(std::find(starts.begin(), starts.end(), start), starts.end()) << x;
    }
    // Four bytes and the terminator: Ü fits, and 图 would need five.
    char small[5] = {};
    EXPECT_EQ(GetWindowTextA(edit, small, sizeof small), 2) << "a short buffer cuts before 图";
}

TEST_F(EditUtf8Test, APasswordShowsOneStarForEachCharacter) {
    HWND edit = makeEdit(ES_AUTOHSCROLL | ES_PASSWORD, "\xC3\xBC" + kPicture);
    vorn::user::EditLayout layout = vorn::user::Edit_Layout(edit, textOf(edit), 0);
    EXPECT_EQ(layout.shown, "**");
    // The text has 5 bytes, so positions run from 0 to 5, including those inside a character.
    ASSERT_EQ(layout.edges.size(), 6u) << "an edge for every position of the text";
    // Both stars are equally wide, so the edge after ü, at 2, lies halfway to the edge at the end,
    // at 5.
    EXPECT_EQ(layout.edges[2] * 2, layout.edges[5]) << "the second star ends the text";
    // One pixel past the edge is still nearest to position 2, which must come back as a byte
    // offset and not as the number of stars.
    EXPECT_EQ(vorn::user::Edit_PositionAt(layout, layout.xOf(2) + 1), 2u);
}

TEST_F(EditUtf8Test, AListBoxFindsTheItemByACharacterTypedByteByByte) {
    HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | WS_VISIBLE | LBS_SORT | LBS_NOTIFY, 0,
                                0, 120, 100, nullptr, nullptr, nullptr, nullptr);
    // Added in this order, but LBS_SORT makes it Apfel, zoo, Übersicht, 图形. The literal is split
    // after \x9C because the b that follows is a hex digit and would be read as part of the
    // escape.
    for (const char* item : {"Apfel",
                             "\xC3\x9C"
                             "bersicht",
                             "\xE5\x9B\xBE\xE5\xBD\xA2", "zoo"}) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    char first[32] = {};
    SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(first));
    EXPECT_STREQ(first,
                 "\xC3\x9C"
                 "bersicht")
        << "sorted by characters, after z";
    typeBytes(list, "\xC3\xBC");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "ü finds Ü, ignoring case";
    // The selection stays on Übersicht until the last byte completes the character, and only then
    // moves to item 3.
    typeBytes(list, "\xE5\x9B");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "half a character finds nothing";
    typeBytes(list, "\xBE");
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 3);
}

}  // namespace
