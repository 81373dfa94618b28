// The phone dialer: its parts stacked in the tool area, the keypad typing over the selection
// with its sound, "Dial" and every answer of the telephony service (a missing library the
// unknown one), picking an entry and typing over it, letters in capitals, the Delete key, and
// the entry dialog in both modes with its refusals, down to what the book and the list show.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "PhoneFixture.h"
#include "TelHandler.h"

namespace {

using vorn::test::bookOf;
using vorn::test::Names;
using vorn::test::PhoneTest;
using Entries = std::vector<std::pair<std::string, std::string>>;

// The recorded sound event names its file by this relative path. The keypad test compares it with
// the first sound only, so it says nothing of how many sounds the twelve presses give.
constexpr const char* kKeySound = "Media/Sounds/PhoneButton.wav";

using Place = std::array<LONG, 4>;

// A window's place (x, y, width, height) in the tool box's client coordinates.
Place placeOf(HWND window) {
    // GetWindowRect answers in screen coordinates, so only the corner is translated. Width and
    // height are differences and stay the same wherever the tool box stands on the screen.
    RECT rect;
    GetWindowRect(window, &rect);
    POINT corner{rect.left, rect.top};
    ScreenToClient(ToolBox_Window(), &corner);
    return {corner.x, corner.y, rect.right - rect.left, rect.bottom - rect.top};
}

TEST_F(PhoneTest, TheKeypadListAndFieldsStandInTheToolArea) {
    start(bookOf({{"Zed", "999"}, {"Adam", "111"}}));
    // The keypad is not reached through a PHTool accessor as the other parts are. It is the button
    // box attached to the tool box's content window, and its own window is keypad->window.
    const ButtonBox* keypad = Button_GetBox(ToolBox_ContentBox());
    EXPECT_EQ(keypad->count, 12u);
    EXPECT_EQ(keypad->desc->rows, 4u);
    EXPECT_EQ(keypad->desc->columns, 3u);
    EXPECT_EQ(keypad->desc->flags, static_cast<DWORD>(BBF_ICONS)) << "large icons, no captions";
    for (DWORD i = 0; i < 12; ++i) EXPECT_GE(keypad->desc->imageIndices[i], 0) << i;
    // The book was given with Zed first, so this order comes from the list and not from the file.
    // Rows in the list are therefore not indices into the book, which matters wherever a test
    // picks by row.
    EXPECT_EQ(listed(), (Names{"Adam", "Zed"}));
    EXPECT_EQ(listSelection(), LB_ERR);
    EXPECT_EQ(dialText(), "");
    // 1 is create mode and 0 is edit mode. With no row selected, Add/Edit would make a new entry.
    EXPECT_EQ(PHTool_EntryMode(), 1);
    EXPECT_TRUE(errors().empty());

    // 250 by 390: a margin of 3, parts 245 wide from x 2, heights 137 (136.5 rounded up), 156
    // and 39, the buttons halving the width.
    EXPECT_EQ(PHTool_Resize(0, 20, 250, 390), 1);
    // Each part starts 3 below the end of the one above: 20 + 3 = 23, 23 + 137 + 3 = 163, 163 +
    // 156 + 3 = 322, 322 + 39 + 3 = 364. The two buttons share the last row. Half of 245 is cut to
    // 122, so the second starts at 2 + 122 = 124 and one pixel is left over at the right.
    EXPECT_EQ(placeOf(PHTool_ListBox()), (Place{2, 23, 245, 137}));
    EXPECT_EQ(placeOf(keypad->window), (Place{2, 163, 245, 156}));
    EXPECT_EQ(placeOf(PHTool_DialBox()), (Place{2, 322, 245, 39}));
    EXPECT_EQ(placeOf(PHTool_EditButton()), (Place{2, 364, 122, 39}));
    EXPECT_EQ(placeOf(PHTool_DialButton()), (Place{124, 364, 122, 39}));
    char title[16] = {};
    GetWindowTextA(PHTool_DialButton(), title, sizeof title);
    EXPECT_STREQ(title, "Dial");
    GetWindowTextA(PHTool_EditButton(), title, sizeof title);
    EXPECT_STREQ(title, "Add/Edit");
}

TEST_F(PhoneTest, KeypadKeysTypeTheirCharactersOverTheSelectionWithTheirSound) {
    start();
    vorn::test::HeadlessSession::letTimePass(2000);
    // The log already holds what starting the dialer recorded. Remembering its length lets the
    // loop below look only at events the key presses caused.
    size_t before = session.events().size();
    for (DWORD key = 0; key < 12; ++key) press(key);
    EXPECT_EQ(dialText(), "123456789*0#") << "four rows of three, then star, 0 and hash";
    auto all = session.events();
    ASSERT_GT(all.size(), before);
    std::vector<std::string> sounds;
    for (size_t i = before; i < all.size(); ++i) {
        if (all[i].ev() == "sound") sounds.push_back(all[i].str("file"));
    }
    // This must stop the test, since sounds[0] below would read past the end of an empty vector.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], kKeySound);

    setDial("5550199");
    // The end of the range is exclusive, so 3 to 5 covers the fourth and fifth characters, "01".
    // Key 10 puts one "0" there, giving "555" + "0" + "99" with the caret at 4, and the next key
    // goes in at that place.
    SendMessageA(PHTool_DialBox(), EM_SETSEL, 3, 5);
    press(10);  // 0
    EXPECT_EQ(dialText(), "555099") << "the selected \"01\" replaced";
    EXPECT_EQ(dialSelection(), (std::pair<DWORD, DWORD>{4, 4}));
    press(11);
    EXPECT_EQ(dialText(), "5550#99") << "inserted at the caret";
}

TEST_F(PhoneTest, DialWithAnEmptyDialStringDoesNothing) {
    // With a handler present a request would be taken without any message, so the missing message
    // box alone would prove little. The empty "call" record is what shows that the dialer stopped
    // before asking.
    vorn::test::writeTelHandler(dir.path() / "home/.local/share", dir.path() / "home/.config",
                                dir.path() / "called");
    start();
    clickDial();
    EXPECT_TRUE(session.events("call").empty()) << "no request";
    EXPECT_TRUE(session.messageBoxes().empty());
}

// One row of the table. The message alone does not tell the cases apart: "Busy" and "NoLibrary"
// both end in "Unknown Error.", and only the requested flag shows that the first reached the
// service and the second did not.
struct DialCase {
    const char* name;
    const char* telephony;  // the script's telephony step, "" for none
    bool handler;
    const char* dial;
    bool requested;       // the request reached the telephony service
    const char* message;  // "" for none
};

// Each case gets a fixture of its own, so a telephony step or a handler set up for one row does
// not reach the next.
class DialTest : public PhoneTest, public ::testing::WithParamInterface<DialCase> {};

TEST_P(DialTest, EachAnswerOfTheTelephonyServiceHasItsMessage) {
    const DialCase& c = GetParam();
    std::string program;
    if (c.handler) {
        program = vorn::test::writeTelHandler(dir.path() / "home/.local/share",
                                              dir.path() / "home/.config", dir.path() / "called");
    }
    start(vorn::datafile::PhoneBook{}, std::string(c.telephony) + "wait 60000\n");
    setDial(c.dial);
    // Twice: a binding that failed stays failed, an answer is given again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        clickDial();
        std::string want =
            *c.message != '\0' ? std::string(c.message) + " @ " + vorn::test::kPhoneSource : "";
        Names shown = errors();
        // The fixture's list of errors grows over the rounds. A failing case must show one message
        // after the first click and two after the second, and a case without a message stays at
        // none.
        ASSERT_EQ(shown.size(), want.empty() ? 0u : static_cast<size_t>(round + 1));
        if (!want.empty()) {
            EXPECT_EQ(shown.back(), want);
        }
        auto calls = session.events("call");
        ASSERT_EQ(calls.size(), c.requested ? static_cast<size_t>(round + 1) : 0u);
        // The recorded destination is the dial string as it stands, spaces and letters included,
        // even where the answer is INVALDESTADDRESS.
        if (c.requested) {
            EXPECT_EQ(calls.back().str("dest"), c.dial);
        }
    }
    EXPECT_EQ(dialText(), c.dial) << "the dial string stays as it is";
    // Only "Taken" gets here. The handler receives a tel: address with the space dropped, "555
    // 0100" becoming "tel:5550100", while the request itself kept the space. Reading calls[0] is
    // allowed because the loop asserted two calls.
    if (c.handler && *c.message == '\0') {
        auto calls = session.events("call");
        EXPECT_EQ(calls[0].texts("argv"), (Names{program, "tel:5550100"}));
    }
}

// The last argument names each test after its row, so the names must stay unique and be made of
// letters and digits, as the test framework requires. A space in the number is accepted, but a
// comma or letters are refused.
INSTANTIATE_TEST_SUITE_P(
    Answers, DialTest,
    ::testing::Values(DialCase{"Taken", "", true, "555 0100", true, ""},
                      DialCase{"NoHandler", "", false, "555 0100", true,
                               "Function tapiRequestMakeCall() failed -- NOREQUESTRECIPIENT."},
                      DialCase{"NotANumber", "", true, "555,0100", true,
                               "Function tapiRequestMakeCall() failed -- INVALDESTADDRESS."},
                      DialCase{"Letters", "", true, "1-800-FLOWERS", true,
                               "Function tapiRequestMakeCall() failed -- INVALDESTADDRESS."},
                      DialCase{"QueueFull", "telephony -3\n", true, "555 0100", true,
                               "Function tapiRequestMakeCall() failed -- REQUESTQUEUEFULL."},
                      DialCase{"BadPointer", "telephony -18\n", true, "555 0100", true,
                               "Function tapiRequestMakeCall() failed -- INVALPOINTER."},
                      DialCase{"Busy", "telephony -11\n", true, "555 0100", true,
                               "Function tapiRequestMakeCall() failed -- Unknown Error."},
                      DialCase{"NoLibrary", "telephony none\n", true, "555 0100", false,
                               "Function tapiRequestMakeCall() failed -- Unknown Error."}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PhoneTest, PickingAnEntryFillsAndSelectsItsNumberUntilAKeyReplacesIt) {
    const std::string london = "+44 20 7946 0958";
    start(bookOf({{"Zed", "999"}, {"Adam", london}}));
    // Row 0 is Adam, the second entry of the book, because the list is sorted.
    pick(0);
    EXPECT_EQ(listSelection(), 0);
    EXPECT_EQ(dialText(), london);
    EXPECT_EQ(dialSelection(), (std::pair<DWORD, DWORD>{0, static_cast<DWORD>(london.size())}))
        << "selected as a whole";
    EXPECT_EQ(PHTool_EntryMode(), 0) << "Add/Edit now edits Adam";

    // The list's own keys still move through it.
    SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(listSelection(), 1);
    EXPECT_EQ(dialText(), "999");
    EXPECT_EQ(PHTool_EntryMode(), 0);

    // Moving down selected "999" as a whole, just as picking did, so one key leaves "7" and not
    // "9997".
    press(6);  // 7
    EXPECT_EQ(dialText(), "7") << "the whole number replaced";
    EXPECT_EQ(PHTool_EntryMode(), 1) << "a change by hand: back to create mode";
    EXPECT_EQ(listSelection(), LB_ERR);
}

TEST_F(PhoneTest, WhatIsTypedIntoTheDialBoxIsInCapitalsAndLeavesThePickedEntry) {
    start(bookOf({{"Adam", "111"}}), "type 1-800-flowers\n");
    pick(0);
    ASSERT_EQ(PHTool_EntryMode(), 0);
    // Typed keys go to the window with the focus, so the focus has to be on the dial box before
    // the script runs. The picked number is still selected there, which is why the text replaces
    // it.
    SetFocus(PHTool_DialBox());
    runScript();
    EXPECT_EQ(dialText(), "1-800-FLOWERS") << "typed over the picked number";
    EXPECT_EQ(PHTool_EntryMode(), 1);
    EXPECT_EQ(listSelection(), LB_ERR);
}

TEST_F(PhoneTest, TheDeleteKeyRemovesThePickedEntryAtOnceAndSaves) {
    vorn::datafile::PhoneBook book = bookOf({{"Zed", "3"}, {"Adam", "1"}, {"Mia", "2"}});
    start(book);
    ASSERT_EQ(listed(), (Names{"Adam", "Mia", "Zed"}));
    // Row 1 is Mia, who stands last in the book. The row has to be traced back to its entry:
    // deleting by row number would take out Adam.
    pick(1);
    ASSERT_EQ(dialText(), "2");
    SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(inMemory(), (Entries{{"Zed", "3"}, {"Adam", "1"}})) << "the others keep their order";
    EXPECT_EQ(listed(), (Names{"Adam", "Zed"}));
    EXPECT_EQ(listSelection(), LB_ERR) << "nothing picked afterwards";
    EXPECT_EQ(PHTool_EntryMode(), 1);
    EXPECT_EQ(stored(), bookOf({{"Zed", "3"}, {"Adam", "1"}}).bytes());
    EXPECT_EQ(backup(), book.bytes()) << "the previous file kept as the backup";
    EXPECT_TRUE(session.messageBoxes().empty()) << "no question asked";

    // With nothing picked the key does nothing.
    std::string before = stored();
    // The selection was cleared by the first deletion, so this second press has no entry to act
    // on. Both the count and the file are compared, since a needless save would not show in the
    // count.
    SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(PHTool_Count(), 2u);
    EXPECT_EQ(stored(), before);
}

// The title the dialog showed with, from the record of the window's showing.
std::string shownDialogTitle(const vorn::test::HeadlessSession& session) {
    // "#32770" is the window class the system gives its dialogs. The dialog is gone when a test
    // asks, hence the record. The first one shown is taken, which suits a test that opens a single
    // dialog, and an empty string means none was shown.
    for (const auto& e : session.events("window")) {
        if (e.str("op") == "show" && e.str("class") == "#32770") return e.str("name");
    }
    return "";
}

TEST_F(PhoneTest, InCreateModeTheDialogTakesTheDialStringAndAddsTheEntry) {
    start(bookOf({{"Zed", "999"}}), "type Carol\nkey Return\n");
    // The number is set before the dialog opens and the script types only a name, so "5550199" in
    // the new entry can only have come from the dial box.
    setDial("5550199");
    clickAddEdit();
    EXPECT_EQ(shownDialogTitle(session), "***CREATE*** Phone Book Entry");
    auto dialogs = session.events("dialog");
    // A dialog leaves two records, one when it opens and one when it ends. The second carries the
    // result: 1 for an accepted entry, 0 for a cancelled one.
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[0].num("id"), 106);
    EXPECT_EQ(dialogs[1].num("result"), 1);
    EXPECT_EQ(inMemory(), (Entries{{"Zed", "999"}, {"Carol", "5550199"}})) << "added at the end";
    EXPECT_EQ(stored(), bookOf({{"Zed", "999"}, {"Carol", "5550199"}}).bytes());
    EXPECT_EQ(listed(), (Names{"Carol", "Zed"}));
    EXPECT_EQ(listSelection(), 0) << "the new entry picked";
    EXPECT_EQ(dialText(), "5550199");
    EXPECT_EQ(dialSelection(), (std::pair<DWORD, DWORD>{0, 7}));
    EXPECT_EQ(PHTool_EntryMode(), 0) << "Add/Edit again edits it";
}

TEST_F(PhoneTest, InEditModeTheDialogChangesThePickedEntryInPlace) {
    // The script sends no key that clears a field. "Robert" and "333" come out whole only if the
    // old text is replaced by the typing, in the name field on opening and in the number field
    // after Tab.
    start(bookOf({{"Bob", "111"}, {"Ann", "222"}}), "type Robert\nkey Tab\ntype 333\nkey Return\n");
    pick(1);  // Bob
    clickAddEdit();
    EXPECT_EQ(shownDialogTitle(session), "***EDIT*** Phone Book Entry");
    // Robert keeps Bob's place at the front of the book although the list shows him in row 1,
    // after Ann.
    EXPECT_EQ(inMemory(), (Entries{{"Robert", "333"}, {"Ann", "222"}}));
    EXPECT_EQ(stored(), bookOf({{"Robert", "333"}, {"Ann", "222"}}).bytes());
    EXPECT_EQ(listed(), (Names{"Ann", "Robert"}));
    EXPECT_EQ(listSelection(), 1);
    EXPECT_EQ(dialText(), "333");
    EXPECT_TRUE(errors().empty());
}

TEST_F(PhoneTest, CancelLeavesTheBookAsItWas) {
    vorn::datafile::PhoneBook book = bookOf({{"Bob", "111"}});
    start(book, "type Robert\nkey Escape\n");
    pick(0);
    clickAddEdit();
    EXPECT_EQ(session.events("dialog").back().num("result"), 0);
    EXPECT_EQ(inMemory(), (Entries{{"Bob", "111"}}));
    EXPECT_EQ(stored(), book.bytes());
    // A save would have moved the previous file to this name. Its absence shows more than the
    // equal bytes above, which a save of an unchanged book would give too.
    EXPECT_FALSE(dir.exists("PhoneList.old")) << "nothing saved";
}

TEST_F(PhoneTest, AnEmptyFieldIsRefusedAndTheDialogStaysOpen) {
    start(vorn::datafile::PhoneBook{},
          "key Return\nkey Return\n"          // OK with no name, the box closed
          "type Dave\nkey Tab\nkey Return\n"  // OK with no number
          "key Return\ntype 42\nkey Return\n");
    // Both fields are empty at the first OK, yet only the name is complained of, so the name is
    // checked first. "42" is typed without a Tab before it, so the focus must be back in the
    // number field once the second box closes.
    clickAddEdit();
    EXPECT_EQ(shownDialogTitle(session), "***CREATE*** Phone Book Entry");
    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].str("text"), "NAME must have a value!");
    EXPECT_EQ(boxes[1].str("text"), "PHONE must have a value!");
    for (const auto& box : boxes) {
        EXPECT_EQ(box.str("title"), "Phone Book Entry Error");
        EXPECT_EQ(box.num("style"), MB_OK);
    }
    auto dialogs = session.events("dialog");
    ASSERT_EQ(dialogs.size(), 2u) << "one dialog, open throughout";
    EXPECT_EQ(dialogs[1].num("result"), 1);
    EXPECT_EQ(inMemory(), (Entries{{"Dave", "42"}})) << "the name kept as typed";
}

TEST_F(PhoneTest, DuplicateNamesBothShowAndAfterAnEditTheFirstInTheListIsPicked) {
    start(bookOf({{"Sam", "1"}, {"Sam", "2"}}), "key Tab\ntype 22\nkey Return\n");
    EXPECT_EQ(listed(), (Names{"Sam", "Sam"}));
    // The second Sam is picked, and the edit must reach that very entry: the number 2 becomes 22
    // while the first Sam keeps 1. An edit that found its entry by name would change the wrong
    // one.
    pick(1);
    ASSERT_EQ(dialText(), "2");
    clickAddEdit();
    EXPECT_EQ(inMemory(), (Entries{{"Sam", "1"}, {"Sam", "22"}}));
    EXPECT_EQ(listSelection(), 0) << "the name is looked up, and the first Sam found";
    EXPECT_EQ(dialText(), "1");
}

TEST_F(PhoneTest, TheListIsSortedWhileTheFileKeepsTheOrderOfCreation) {
    start(vorn::datafile::PhoneBook{},
          "type Carol\nkey Return\ntype Al\nkey Return\ntype Bea\nkey Return\n");
    // The three dialogs share one script, each using up a name and a Return, so Carol gets 333, Al
    // 111 and Bea 222.
    for (const char* number : {"333", "111", "222"}) {
        setDial(number);  // typed: a new entry, not the one just made
        clickAddEdit();
    }
    EXPECT_EQ(listed(), (Names{"Al", "Bea", "Carol"}));
    EXPECT_EQ(stored(), bookOf({{"Carol", "333"}, {"Al", "111"}, {"Bea", "222"}}).bytes());
    // Row 1 is Bea, the last entry in the file. Deleting her leaves Carol before Al, so the sorted
    // order of the list never reaches the file.
    pick(1);
    SendMessageA(PHTool_ListBox(), WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(stored(), bookOf({{"Carol", "333"}, {"Al", "111"}}).bytes());
}

TEST_F(PhoneTest, AReloadWhileTheDialogIsOpenChangesNoBook) {
    vorn::datafile::PhoneBook book = bookOf({{"Bob", "111"}, {"Ann", "222"}});
    // The configuration program asks for a reload while the entry is being edited.
    start(book, "post VORNToolWin 0x401 0 0\ntype Robert\nkey Return\n");
    pick(1);
    clickAddEdit();
    EXPECT_TRUE(session.events("script-error").empty());
    // The dialog ended with OK and not with a cancel, so the unchanged book below is due to the
    // reload: the accepted "Robert" belonged to a dialer that no longer exists.
    EXPECT_EQ(session.events("dialog").back().num("result"), 1);
    EXPECT_EQ(stored(), book.bytes()) << "the torn-down dialer's book is not written";
    EXPECT_EQ(inMemory(), (Entries{{"Bob", "111"}, {"Ann", "222"}})) << "the new dialer's";
    EXPECT_EQ(listed(), (Names{"Ann", "Bob"}));
}

}  // namespace
