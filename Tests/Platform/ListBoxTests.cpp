// The LISTBOX control: its item model's answers (sorted insertion, deletion under the selection,
// searches that wrap, error returns), the LB_ messages through the window, choosing with the
// mouse, the keys and typed letters with the notifications the parent gets, scrolling, and its
// look in pixels.
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Kernel/Resources.h"
#include "Platform/User/ListBoxItems.h"
#include "Platform/Win32.h"
#include "ResourceScript.h"

namespace {

using vorn::user::ListBoxItems;

// One step on the model and what it answers.
struct Step {
    // `op` decides which fields count. `index` is a position for Insert, Remove, Select and
    // SetTop, the place a search starts after for Find and FindExact, and the page size for Page.
    // Add and Clear ignore it.
    enum Op { Add, Insert, Remove, Select, Clear, Find, FindExact, SetTop, Page } op;
    int index;
    const char* text;
    // For Clear and Page this is LB_OKAY whatever the model does, because `apply` supplies it.
    // Their effect shows in the later steps and in the case's final state.
    int result;
};

// A run on a fresh model: the steps go in order, each answer is checked, and the last three fields
// are compared once the final step is done.
struct ModelCase {
    const char* name;
    bool sorted;
    std::vector<Step> steps;
    std::vector<std::string> items;  // afterwards
    int selection;
    int top;
};

// Turns a step into the matching model call and hands back its answer. `text` is passed on for the
// adds, inserts and searches alone, so the other steps can leave it "".
int apply(ListBoxItems& items, const Step& s) {
    switch (s.op) {
        case Step::Add: return items.add(s.text);
        case Step::Insert: return items.insert(s.index, s.text);
        case Step::Remove: return items.remove(s.index);
        case Step::Select: return items.select(s.index);
        case Step::Clear: items.clear(); return LB_OKAY;
        case Step::Find: return items.find(s.index, s.text, false);
        case Step::FindExact: return items.find(s.index, s.text, true);
        case Step::SetTop: return items.setTop(s.index);
        case Step::Page: items.setPage(s.index); return LB_OKAY;
    }
    // Reached only when `op` holds none of the enumerators, since each of them returns from the
    // switch.
    return LB_ERR;
}

// Four fruit added, with the indices a sorted and an unsorted list answer.
std::vector<Step> fruit(bool sorted) {
    // Sorted, "Apple" goes before "cherry" (0) and "banana" between them (1). The lower-case
    // "apple" equals "Apple" when case is ignored, so it lands just after it, also at 1. Unsorted,
    // the answers are simply 0, 1, 2, 3.
    return {{Step::Add, 0, "cherry", 0},
            {Step::Add, 0, "Apple", sorted ? 0 : 1},
            {Step::Add, 0, "banana", sorted ? 1 : 2},
            {Step::Add, 0, "apple", sorted ? 1 : 3}};
}

// The four adds stay part of the case and are checked again, so the first of `more` is reported as
// step 4 when it fails.
std::vector<Step> fruitThen(bool sorted, std::vector<Step> more) {
    std::vector<Step> steps = fruit(sorted);
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

// After `fruit` a sorted list reads Apple 0, apple 1, banana 2, cherry 3, and an unsorted one
// cherry 0, Apple 1, banana 2, apple 3; the later steps count from there. A search begins after
// its index and comes round: Find 1 "app" looks at 2, 3 and then 0, so it answers 0. With four
// items and a page of 2 the greatest top is 4 - 2 = 2, so SetTop 3 succeeds but stops at 2, while
// SetTop 4 names no item and fails.
const ModelCase kModelCases[] = {
    {"SortedAddsIgnoreCaseAndKeepEqualsInArrivalOrder",
     true,
     fruit(true),
     {"Apple", "apple", "banana", "cherry"},
     -1,
     0},
    {"UnsortedAddsAppend", false, fruit(false), {"cherry", "Apple", "banana", "apple"}, -1, 0},
    {"SortedOrderTakesLatinCapitals",
     true,
     {{Step::Add, 0, "\xE9t\xE9", 0}, {Step::Add, 0, "\xC9t\xE9", 1}, {Step::Add, 0, "zoo", 0}},
     {"zoo", "\xE9t\xE9", "\xC9t\xE9"},
     -1,
     0},
    {"InsertNeverSortsAndMinusOneIsTheEnd",
     true,
     fruitThen(true, {{Step::Insert, 0, "zebra", 0},
                      {Step::Insert, -1, "aardvark", 5},
                      {Step::Insert, 7, "past", LB_ERR},
                      {Step::Insert, -2, "before", LB_ERR}}),
     {"zebra", "Apple", "apple", "banana", "cherry", "aardvark"},
     -1,
     0},
    {"InsertBeforeTheSelectionMovesIt",
     false,
     fruitThen(false, {{Step::Select, 2, "", 2}, {Step::Insert, 1, "x", 1}}),
     {"cherry", "x", "Apple", "banana", "apple"},
     3,
     0},
    {"DeleteAnswersWhatIsLeftAndShiftsTheSelection",
     true,
     fruitThen(true,
               {{Step::Select, 3, "", 3}, {Step::Remove, 0, "", 3}, {Step::Remove, 3, "", LB_ERR}}),
     {"apple", "banana", "cherry"},
     2,
     0},
    {"DeletingTheSelectionClearsIt",
     true,
     fruitThen(
         true,
         {{Step::Select, 1, "", 1}, {Step::Remove, 1, "", 3}, {Step::Remove, -1, "", LB_ERR}}),
     {"Apple", "banana", "cherry"},
     -1,
     0},
    {"DeleteAfterTheSelectionLeavesIt",
     true,
     fruitThen(true, {{Step::Select, 1, "", 1}, {Step::Remove, 2, "", 3}}),
     {"Apple", "apple", "cherry"},
     1,
     0},
    {"SelectMinusOneClearsAndAnswersErr",
     true,
     fruitThen(true, {{Step::Select, 2, "", 2}, {Step::Select, -1, "", LB_ERR}}),
     {"Apple", "apple", "banana", "cherry"},
     -1,
     0},
    {"SelectOutOfRangeChangesNothing",
     true,
     fruitThen(
         true,
         {{Step::Select, 2, "", 2}, {Step::Select, 4, "", LB_ERR}, {Step::Select, -5, "", LB_ERR}}),
     {"Apple", "apple", "banana", "cherry"},
     2,
     0},
    {"FindPrefixIgnoresCaseStartsAfterAndWraps",
     true,
     fruitThen(true, {{Step::Find, -1, "APP", 0},
                      {Step::Find, 0, "app", 1},
                      {Step::Find, 1, "app", 0},
                      {Step::Find, 3, "b", 2},
                      {Step::Find, 9, "ch", 3},
                      {Step::Find, -7, "ch", 3},
                      {Step::Find, -1, "", 0},
                      {Step::Find, -1, "apples", LB_ERR},
                      {Step::Find, -1, "pp", LB_ERR}}),
     {"Apple", "apple", "banana", "cherry"},
     -1,
     0},
    {"FindExactNeedsTheWholeText",
     true,
     fruitThen(true, {{Step::FindExact, -1, "APPLE", 0},
                      {Step::FindExact, 0, "apple", 1},
                      {Step::FindExact, -1, "ban", LB_ERR},
                      {Step::FindExact, 2, "BANANA", 2}}),
     {"Apple", "apple", "banana", "cherry"},
     -1,
     0},
    {"FindInAnEmptyList", false, {{Step::Find, -1, "a", LB_ERR}}, {}, -1, 0},
    {"TopIndexStopsAtTheLastFullPage",
     false,
     fruitThen(false, {{Step::Page, 2, "", LB_OKAY},
                       {Step::SetTop, 3, "", LB_OKAY},
                       {Step::SetTop, 4, "", LB_ERR},
                       {Step::SetTop, -1, "", LB_ERR}}),
     {"cherry", "Apple", "banana", "apple"},
     -1,
     2},
    {"DeleteAboveTheTopMovesItUp",
     false,
     fruitThen(
         false,
         {{Step::Page, 1, "", LB_OKAY}, {Step::SetTop, 3, "", LB_OKAY}, {Step::Remove, 0, "", 3}}),
     {"Apple", "banana", "apple"},
     -1,
     2},
    {"ClearEmptiesEverything",
     true,
     fruitThen(true, {{Step::Page, 2, "", LB_OKAY},
                      {Step::Select, 3, "", 3},
                      {Step::SetTop, 2, "", LB_OKAY},
                      {Step::Clear, 0, "", LB_OKAY},
                      {Step::SetTop, 0, "", LB_OKAY}}),
     {},
     -1,
     0},
};

// Steps are checked with EXPECT, so a wrong answer does not stop the case: the later steps and the
// final state are still reported, under the case's name.
TEST(ListBoxItemsTest, AnswerAsTheListBoxMessagesDo) {
    for (const ModelCase& c : kModelCases) {
        SCOPED_TRACE(c.name);
        ListBoxItems items(c.sorted);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            EXPECT_EQ(apply(items, c.steps[i]), c.steps[i].result) << "step " << i;
        }
        std::vector<std::string> texts;
        // Reads the list back through `count` and `text`, so the comparison covers the order and
        // the number of items together.
        for (int i = 0; i < items.count(); ++i) texts.push_back(items.text(i));
        EXPECT_EQ(texts, c.items);
        EXPECT_EQ(items.selection(), c.selection);
        EXPECT_EQ(items.top(), c.top);
    }
}

// Follows `top` through a list of eight with a page of three. Item 5 has to become the last row
// shown, giving 5 - 3 + 1 = 3; the page then covers 3 to 5, so item 4 moves nothing; item 1 lies
// above it and becomes the top itself.
TEST(ListBoxItemsTest, ScrollingToAnItemMovesTheLeast) {
    ListBoxItems items;
    for (const char* t : {"a", "b", "c", "d", "e", "f", "g", "h"}) items.add(t);
    items.setPage(3);
    items.scrollTo(5);
    EXPECT_EQ(items.top(), 3) << "the item at the bottom of the page";
    items.scrollTo(4);
    EXPECT_EQ(items.top(), 3) << "already shown";
    items.scrollTo(1);
    EXPECT_EQ(items.top(), 1) << "the item at the top";
    // No scroll call follows: setting the page has to pull the top back by itself, because ten
    // rows hold all eight items.
    items.setPage(10);
    EXPECT_EQ(items.top(), 0) << "a page that holds everything";
}

// --- The control ---

constexpr int kListId = 0x51;
// Differs from the list's identifier, so that Parent_Proc does not log the button's own
// notifications.
constexpr int kButtonId = 0x52;
// In alphabetical order and with seven different initials, so a typed letter matches at most one
// name and a sorted list keeps these indices. Seven names in five rows make 2 the greatest top
// index, which many expectations below rest on.
const char* const kFruitNames[] = {"Apple", "Banana", "Cherry", "Date", "Elder", "Fig", "Grape"};

struct ParentLog {
    std::vector<std::string> notes;  // "SELCHANGE 2": the code and the selection then
    HBRUSH listBrush = nullptr;      // answered to WM_CTLCOLORLISTBOX when set
};

// The window procedure gets no pointer to the running test, so both sides meet in this one object.
// It outlives a test, which is why the tests assign a new ParentLog before they make a panel.
ParentLog& parentLog() {
    static ParentLog log;
    return log;
}

// Logs what the list tells its parent and, when a brush is set, answers the list's colour request
// with it. Notifications from other controls go on to DefWindowProcA.
LRESULT CALLBACK Parent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_COMMAND && LOWORD(wParam) == kListId) {
        // Indexed by the notification code: LBN_SELCHANGE is 1 and LBN_KILLFOCUS is 5. Codes of 6
        // and above are logged as "?", which also covers negative ones, as HIWORD makes them
        // large.
        static const char* const kNames[] = {"",          "SELCHANGE", "DBLCLK",
                                             "SELCANCEL", "SETFOCUS",  "KILLFOCUS"};
        auto list = reinterpret_cast<HWND>(lParam);
        std::string note = HIWORD(wParam) < 6 ? kNames[HIWORD(wParam)] : "?";
        // The list is asked for its selection while it is still sending the notification, so a
        // note such as "SELCHANGE 2" also proves that the selection had changed before the parent
        // was told.
        if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
            // Appended, not " " + string, which GCC 12 at -O3 takes for an overlapping copy.
            note += ' ';
            note += std::to_string(SendMessageA(list, LB_GETCURSEL, 0, 0));
        }
        parentLog().notes.push_back(note);
        return 0;
    }
    // Without a brush the message falls through to DefWindowProcA, so a plain panel shows the
    // default colours.
    if (msg == WM_CTLCOLORLISTBOX && parentLog().listBrush != nullptr) {
        return reinterpret_cast<LRESULT>(parentLog().listBrush);
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A parent at (100, 100), 300 x 200, holding the list box at (10, 10), 150 wide and `rows` rows
// of items high inside a one-pixel border (so its client area starts at (111, 111) on the
// screen), and a push button at (200, 10) to take the focus away.
struct Panel {
    // The list and the button are children of `parent`, so destroying it destroys them too.
    HWND parent;
    HWND list;
    HWND button;
};

constexpr int kListLeft = 10, kListTop = 10, kListWidth = 150;
// The panel's 100, plus 10 for the list's place in it, plus 1 for the WS_BORDER frame. It does not
// hold for a list with a client edge, whose frame is 2 thick.
constexpr POINT kListClient{111, 111};

// `items` takes that many names from the front of kFruitNames and must not exceed its seven. The
// list is filled by messages after it is created, which the parent is not notified of.
Panel makePanel(DWORD listStyle, int rows, int itemHeight, DWORD exStyle = 0,
                int items = std::size(kFruitNames)) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Parent_Proc;
    // A window class takes a system colour in place of a brush as the colour's index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "ListParent";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "ListParent", "Panel", WS_POPUP | WS_VISIBLE, 100, 100, 300,
                                  200, nullptr, nullptr, nullptr, nullptr);
    // The frame counts both edges: 1 + 1 for a border, 2 + 2 for a client edge. Adding it to the
    // window's height leaves a client area of exactly `rows` rows, so there is no part row to cut
    // off.
    int frame = (listStyle & WS_BORDER ? 2 : 0) + (exStyle & WS_EX_CLIENTEDGE ? 4 : 0);
    // For a child window the menu argument carries the control's identifier, which comes back in
    // the low word of WM_COMMAND and is what Parent_Proc looks for.
    HWND list =
        CreateWindowExA(exStyle, "LISTBOX", "", WS_CHILD | WS_VISIBLE | listStyle, kListLeft,
                        kListTop, kListWidth, rows * itemHeight + frame, parent,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
    for (int i = 0; i < items; ++i) {
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kFruitNames[i]));
    }
    // On the screen it covers 300 to 380 across and 110 to 134 down, so the script point "340 122"
    // is its middle.
    HWND button = CreateWindowExA(
        0, "BUTTON", "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 200, 10, 80, 24, parent,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonId)), nullptr, nullptr);
    return {parent, list, button};
}

// The height of a row in the default font, measured once in a session of its own so that
// scripts can be written before their session starts.
int rowHeight() {
    // A function's static is initialised on the first call, so the temporary directory and the
    // session live just for that call. Later calls return the stored number and start no session.
    static int height = [] {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
                                    nullptr, nullptr);
        return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    }();
    return height;
}

// Runs until GetMessageA answers 0, which it does for WM_QUIT. The scripts here contain no step
// that quits, so the loop counts on the session to end it.
void runScript() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Script points: the middle of a row, and points on the scroll bar at the right of the client
// area (148 wide inside the border; the bar 16 wide; its arrows 16 high).
std::string at(int x, int y) {
    return std::to_string(x) + " " + std::to_string(y);
}
// `index` counts from the top of the view, not from the first item: once the list has scrolled by
// 2, row(0) lies on item 2. With rows 13 high, row(2) is 111 + 26 + 6 = 143 down and 151 across.
std::string row(int index) {
    return at(kListClient.x + 40, kListClient.y + index * rowHeight() + rowHeight() / 2);
}
// `y` is measured from the top of the list's client area, and x is 111 + 148 - 8 = 251, the middle
// of the bar.
std::string bar(int y) {
    return at(kListClient.x + 148 - 8, kListClient.y + y);
}
// The 5 is the number of rows the input test gives its panel; the two have to change together.
int barBottom() {
    return 5 * rowHeight();
}

// `notes` must match in full and in order, so a notification too many fails the case just as a
// missing one does.
struct InputCase {
    const char* name;
    DWORD style;
    std::string script;
    std::vector<std::string> notes;
    int selection;
    int top;
};

// LBS_NOTIFY brings the SELCHANGE and DBLCLK notes; without it the focus notes still come.
// WS_BORDER gives the one-pixel frame that the script points reckon with.
constexpr DWORD kNotifying = LBS_NOTIFY | WS_BORDER | WS_VSCROLL;

// A function rather than a constant table, because the scripts need `rowHeight`, which starts a
// session of its own on its first call. Here that happens while the table is built, before the
// first case has its session.
std::vector<InputCase> inputCases() {
    // Worked numbers: a page down from 0 moves by 5 - 1 = 4, the next stops at 6 instead of 8, and
    // a page up gives 2. The down arrow is 16 high, so barBottom() - 8 is its middle and
    // barBottom() - 18 lies just above it on the track. The double click on the arrow goes 1, 2
    // and then back to 1 by the up arrow; had its second click been lost, the end would be 0.
    // Clicks on the bar leave the notes empty, so they do not take the focus either.
    return {
        {"ClickChooses", kNotifying, "click " + row(2) + "\n", {"SETFOCUS", "SELCHANGE 2"}, 2, 0},
        {"ClickingTheChosenOneLaterTellsNothing",
         kNotifying,
         "click " + row(2) + "\nwait 600\nclick " + row(2) + "\n",
         {"SETFOCUS", "SELCHANGE 2"},
         2,
         0},
        {"TwoQuickClicksAreADoubleClick",
         kNotifying,
         "click " + row(2) + "\nclick " + row(2) + "\n",
         {"SETFOCUS", "SELCHANGE 2", "DBLCLK 2"},
         2,
         0},
        {"QuickClicksOnTwoRowsAreTwoChoices",
         kNotifying,
         "click " + row(1) + "\nclick " + row(3) + "\n",
         {"SETFOCUS", "SELCHANGE 1", "SELCHANGE 3"},
         3,
         0},
        {"DraggingMovesTheChoice",
         kNotifying,
         "press " + row(0) + "\nmove " + row(3) + "\nrelease " + row(3) + "\nmove " + row(1) + "\n",
         {"SETFOCUS", "SELCHANGE 0", "SELCHANGE 3"},
         3,
         0},
        {"ArrowKeysMoveTheChoice",
         kNotifying,
         "click " + row(0) + "\nkey Down\nkey Down\nkey Up\n",
         {"SETFOCUS", "SELCHANGE 0", "SELCHANGE 1", "SELCHANGE 2", "SELCHANGE 1"},
         1,
         0},
        {"LeftAndRightGoUpAndDown",
         kNotifying,
         "click " + row(0) + "\nkey Right\nkey Right\nkey Left\nkey Left\nkey Left\n",
         {"SETFOCUS", "SELCHANGE 0", "SELCHANGE 1", "SELCHANGE 2", "SELCHANGE 1", "SELCHANGE 0"},
         0,
         0},
        {"EndScrollsTheLastIntoViewAndHomeBack",
         kNotifying,
         "click " + row(1) + "\nkey End\n",
         {"SETFOCUS", "SELCHANGE 1", "SELCHANGE 6"},
         6,
         2},
        {"HomeGoesToTheFirst",
         kNotifying,
         "click " + row(3) + "\nkey Home\nkey Up\n",
         {"SETFOCUS", "SELCHANGE 3", "SELCHANGE 0"},
         0,
         0},
        {"PagesMoveByAPageLessOne",
         kNotifying,
         "click " + row(0) + "\nkey PageDown\nkey PageDown\nkey PageUp\n",
         {"SETFOCUS", "SELCHANGE 0", "SELCHANGE 4", "SELCHANGE 6", "SELCHANGE 2"},
         2,
         2},
        {"DownOnTheLastTellsNothing",
         kNotifying,
         "click " + row(4) + "\nkey End\nkey Down\n",
         {"SETFOCUS", "SELCHANGE 4", "SELCHANGE 6"},
         6,
         2},
        {"TypedLettersChooseTheNextStartingWithThem",
         kNotifying,
         "click " + row(0) + "\ntype c\ntype G\ntype a\ntype x\n",
         {"SETFOCUS", "SELCHANGE 0", "SELCHANGE 2", "SELCHANGE 6", "SELCHANGE 0"},
         0,
         0},
        {"WithoutLbsNotifyOnlyTheFocusIsTold",
         WS_BORDER | WS_VSCROLL,
         "click " + row(2) + "\nclick " + row(2) + "\nkey Down\n",
         {"SETFOCUS"},
         3,
         0},
        {"LosingTheFocusIsTold",
         kNotifying,
         "click " + row(2) + "\nclick 340 122\n",
         {"SETFOCUS", "SELCHANGE 2", "KILLFOCUS"},
         2,
         0},
        {"TheDownArrowScrollsALine", kNotifying, "click " + bar(barBottom() - 8) + "\n", {}, -1, 1},
        {"ADoubleClickOnTheArrowScrollsTwice",
         kNotifying,
         "click " + bar(barBottom() - 8) + "\nclick " + bar(barBottom() - 8) + "\nclick " + bar(8) +
             "\n",
         {},
         -1,
         1},
        {"TheTrackBelowTheThumbScrollsAPage",
         kNotifying,
         "click " + bar(barBottom() - 18) + "\n",
         {},
         -1,
         2},
        {"DraggingTheThumbScrolls",
         kNotifying,
         "press " + bar(20) + "\nmove " + bar(barBottom()) + "\nrelease " + bar(barBottom()) + "\n",
         {},
         -1,
         2},
    };
}

// A new directory, session, log and panel for each case keep the selection, the focus and a
// half-finished double click from leaking into the next one.
TEST(ListBoxInputTest, ChoosesAndScrollsAndTellsTheParent) {
    for (const InputCase& c : inputCases()) {
        SCOPED_TRACE(c.name);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        // The log is static and still holds the previous case's notes, so it is emptied before the
        // new list can send something.
        parentLog() = ParentLog();
        Panel panel = makePanel(c.style, 5, rowHeight());
        runScript();
        EXPECT_EQ(parentLog().notes, c.notes);
        EXPECT_EQ(SendMessageA(panel.list, LB_GETCURSEL, 0, 0), c.selection);
        EXPECT_EQ(SendMessageA(panel.list, LB_GETTOPINDEX, 0, 0), c.top);
    }
}

// Takes the row height's measurement before the fixture's session starts: made later, its
// session of its own would clear away the brushes and windows a test had made before it and
// leave its own host installed in place of the test's.
struct RowHeightMeasured {
    RowHeightMeasured() { rowHeight(); }
};

// Bases are constructed in the order they are written, so RowHeightMeasured has to stay in front
// of HeadlessTest; swapped, the measurement would come after the fixture's session had started.
class ListBoxTest : private RowHeightMeasured, public vorn::test::HeadlessTest {
protected:
    // Also drops the brush of an earlier test, whose handle may have been deleted by then.
    void SetUp() override { parentLog() = ParentLog(); }

    LRESULT send(HWND list, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(list, msg, wParam, lParam);
    }
    // For messages that take a string in lParam; `send` passes plain numbers or a pointer the
    // caller has already cast.
    LRESULT sendText(HWND list, UINT msg, WPARAM wParam, const char* text) {
        return SendMessageA(list, msg, wParam, reinterpret_cast<LPARAM>(text));
    }
};

// One list is carried through the whole test, so the order of the calls matters. After the inserts
// it reads Fig, zz, pear, quince, aa; deleting item 0 leaves zz, pear, quince, aa, which the data
// and search checks count from.
TEST_F(ListBoxTest, MessagesAnswerAsWin32) {
    Panel panel = makePanel(kNotifying | LBS_SORT, 5, rowHeight(), 0, 0);
    HWND list = panel.list;
    EXPECT_EQ(sendText(list, LB_ADDSTRING, 0, "pear"), 0);
    EXPECT_EQ(sendText(list, LB_ADDSTRING, 0, "Fig"), 0);
    EXPECT_EQ(sendText(list, LB_ADDSTRING, 0, "quince"), 2);
    // LB_INSERTSTRING ignores LBS_SORT: "zz" stays at 1, in front of "pear".
    EXPECT_EQ(sendText(list, LB_INSERTSTRING, 1, "zz"), 1);
    EXPECT_EQ(sendText(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), "aa"), 4);
    EXPECT_EQ(sendText(list, LB_INSERTSTRING, 9, "no"), LB_ERR);
    EXPECT_EQ(send(list, LB_GETCOUNT), 5);

    // The buffer starts with other text, so the check for "pear" shows that it was written; the
    // failing call for item 5 must then leave it alone.
    char text[32] = "untouched";
    EXPECT_EQ(send(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(text)), 4);
    EXPECT_STREQ(text, "pear");
    EXPECT_EQ(send(list, LB_GETTEXT, 5, reinterpret_cast<LPARAM>(text)), LB_ERR);
    EXPECT_STREQ(text, "pear");
    EXPECT_EQ(send(list, LB_GETTEXTLEN, 3), 6);
    EXPECT_EQ(send(list, LB_GETTEXTLEN, static_cast<WPARAM>(-1)), LB_ERR);

    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(send(list, LB_SETCURSEL, 3), 3);
    EXPECT_EQ(send(list, LB_GETCURSEL), 3);
    EXPECT_EQ(send(list, LB_SETCURSEL, 7), LB_ERR);
    EXPECT_EQ(send(list, LB_GETCURSEL), 3);
    EXPECT_EQ(send(list, LB_DELETESTRING, 0), 4) << "what is left";
    EXPECT_EQ(send(list, LB_GETCURSEL), 2) << "the selection moves up with its item";
    EXPECT_EQ(send(list, LB_DELETESTRING, 4), LB_ERR);
    // Clearing the selection answers LB_ERR although it works, so the answer alone proves nothing
    // and the selection is read back after it.
    EXPECT_EQ(send(list, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);

    EXPECT_EQ(send(list, LB_SETITEMDATA, 1, 0x1234), TRUE);
    EXPECT_EQ(send(list, LB_GETITEMDATA, 1), 0x1234);
    // Item 0 was given no data, so it answers 0, which is not an error; the missing item 8 answers
    // LB_ERR.
    EXPECT_EQ(send(list, LB_GETITEMDATA, 0), 0);
    EXPECT_EQ(send(list, LB_SETITEMDATA, 8, 1), LB_ERR);
    EXPECT_EQ(send(list, LB_GETITEMDATA, 8), LB_ERR);

    EXPECT_EQ(sendText(list, LB_FINDSTRING, static_cast<WPARAM>(-1), "QU"), 2);
    EXPECT_EQ(sendText(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "qu"), LB_ERR);
    EXPECT_EQ(send(list, LB_GETITEMHEIGHT), rowHeight());
    // Tells a dialog to leave the arrow keys and typed characters to the list instead of using
    // them to move between controls.
    EXPECT_EQ(send(list, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);

    EXPECT_EQ(send(list, LB_RESETCONTENT), LB_OKAY);
    EXPECT_EQ(send(list, LB_GETCOUNT), 0);
    EXPECT_EQ(send(list, LB_GETCURSEL), LB_ERR);
    // Delivers what is still queued first, so that a notification that was posted instead of sent
    // would be in the log as well.
    session.pump();
    EXPECT_TRUE(parentLog().notes.empty()) << "the program's changes are not notified";
}

// Seven items in five rows, so the top runs from 0 to 2. Selecting 6 needs 6 - 5 + 1 = 2 at the
// top; selecting 1 then lies above the view and pulls the top to 1. Each step starts from where
// the one before left the view.
TEST_F(ListBoxTest, TheSelectionIsKeptInViewAndTheWheelScrolls) {
    Panel panel = makePanel(kNotifying, 5, rowHeight());
    HWND list = panel.list;
    send(list, LB_SETCURSEL, 6);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 2);
    send(list, LB_SETCURSEL, 1);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 1);
    // The wheel's turn is a signed number in the high word: -120 is stored as 0xFF88, and negative
    // turns scroll down.
    send(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 2) << "as far as the last page";
    send(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 2) << "half a notch waits for the other half";
    // The two halves add up to a whole notch, which takes the top from 2 to 0, so a notch moves by
    // more than one row.
    send(list, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 0);
    // Item 6 exists, so the call succeeds, but the view stops at the last full page; 7 names no
    // item and is refused.
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 6), LB_OKAY);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 2);
    EXPECT_EQ(send(list, LB_SETTOPINDEX, 7), LB_ERR);
    send(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 0);
    send(list, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 1);
    send(list, WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 2);
    // SB_THUMBPOSITION carries the new position in the high word of wParam.
    send(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 1), 0);
    EXPECT_EQ(send(list, LB_GETTOPINDEX), 1);
    EXPECT_EQ(send(list, LB_GETCURSEL), 1) << "scrolling leaves the selection";
}

TEST_F(ListBoxTest, HeightIsCutToWholeRowsUnlessAskedNotTo) {
    int h = rowHeight();
    for (DWORD style : {DWORD{0}, DWORD{LBS_NOINTEGRALHEIGHT}}) {
        SCOPED_TRACE(style);
        // The 2 is the border, which leaves a client area of four and a half rows. With rows 13
        // high that is 58, which the default style cuts to 52 and LBS_NOINTEGRALHEIGHT keeps.
        HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP | WS_BORDER | style, 0, 0, 100,
                                    4 * h + h / 2 + 2, nullptr, nullptr, nullptr, nullptr);
        RECT client;
        GetClientRect(list, &client);
        EXPECT_EQ(client.bottom, style == 0 ? 4 * h : 4 * h + h / 2);
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, AFontChangesTheRowHeight) {
    // LBS_NOINTEGRALHEIGHT keeps the window's height when the rows grow, so the larger font must
    // leave room for fewer of them.
    Panel panel = makePanel(kNotifying | LBS_NOINTEGRALHEIGHT, 5, rowHeight());
    HFONT big = CreateFontA(-24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SendMessageA(panel.list, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(send(panel.list, WM_GETFONT)), big);
    EXPECT_GT(send(panel.list, LB_GETITEMHEIGHT), rowHeight());
    // In the default font item 3 fits in the first five rows and the top would stay at 0; the
    // check below holds only if the page was worked out again from the new row height.
    send(panel.list, LB_SETCURSEL, 3);
    EXPECT_GT(send(panel.list, LB_GETTOPINDEX), 0) << "fewer rows fit: the view follows";
    // The list goes before the font: WM_SETFONT does not hand the font over, so the test must
    // delete it, and not while a window still uses it.
    DestroyWindow(panel.parent);
    DeleteObject(big);
}

TEST_F(ListBoxTest, ClicksBelowTheLastItemChooseNothing) {
    Panel panel = makePanel(kNotifying, 5, rowHeight(), 0, 2);
    // The point is in client coordinates, at the start of row 4, while the two items fill rows 0
    // and 1. The click still takes the focus, hence the single note.
    send(panel.list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 4 * rowHeight()));
    send(panel.list, WM_LBUTTONUP, 0, MAKELPARAM(20, 4 * rowHeight()));
    EXPECT_EQ(send(panel.list, LB_GETCURSEL), LB_ERR);
    EXPECT_EQ(parentLog().notes, (std::vector<std::string>{"SETFOCUS"}));
}

// In a dialog from a resource script: filled in WM_INITDIALOG, a double click on an item ends
// the dialog with it, the check box's state read as it ends.
struct DialogOutcome {
    // Filled by Chooser_Proc when an item is double-clicked. If that did not happen, `centreRow`
    // is still -1, which the test checks before it uses it as an index.
    std::string chosen;
    UINT checked = 0;
    int centreRow = -1;  // the row under the list box's centre, where clickwin clicks
};

DialogOutcome& outcome() {
    static DialogOutcome o;
    return o;
}

INT_PTR CALLBACK Chooser_Proc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        for (const char* name : kFruitNames) {
            SendDlgItemMessageA(dialog, 300, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        }
        // TRUE lets the dialog set the initial focus itself.
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == 300 && HIWORD(wParam) == LBN_DBLCLK) {
        HWND list = GetDlgItem(dialog, 300);
        RECT client;
        GetClientRect(list, &client);
        // A list with a client area 78 high and rows of 13 gives 39 / 13 = 3. This is also the
        // item's index as long as the list has not scrolled.
        outcome().centreRow =
            static_cast<int>(client.bottom / 2 / SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
        LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
        char text[32] = {};
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
        outcome().chosen = text;
        outcome().checked = IsDlgButtonChecked(dialog, 301);
        // Comes after the reads, while the controls still exist. IDOK becomes the return value of
        // DialogBoxParamA in the test.
        EndDialog(dialog, IDOK);
        return TRUE;
    }
    return FALSE;
}

// The check box is clicked first because the two clicks on the list make the double click that
// ends the dialog.
TEST(ListBoxDialogTest, ADoubleClickChoosesInADialog) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(
        "clickwin Chooser 301\nclickwin Chooser 300\nclickwin Chooser 300\n");
    dir.write("s.rc",
              "1 DIALOGEX 0, 0, 160, 100\n"
              "STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME\n"
              "CAPTION \"Chooser\"\n"
              "FONT 8, \"MS Sans Serif\"\n"
              "BEGIN\n"
              "  LISTBOX 300, 7, 7, 80, 60, LBS_SORT | WS_VSCROLL | WS_TABSTOP\n"
              "  AUTOCHECKBOX \"Remember\", 301, 95, 7, 60, 10\n"
              "END\n");
    vorn::rc::Result compiled = vorn::rc::compileFile("s.rc");
    ASSERT_FALSE(compiled.error) << compiled.error->text();
    const vorn::rc::Resource& dialog = compiled.resources.at(0);
    // The entry points into `compiled`, which therefore has to live until the resources are
    // cleared again.
    vorn::kernel::ResourceEntry entry{dialog.type, dialog.id, dialog.data.data(),
                                      static_cast<DWORD>(dialog.data.size())};
    vorn::kernel::registerResources(&entry, 1);
    outcome() = DialogOutcome();
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1), nullptr, Chooser_Proc, 0), IDOK);
    // Cleared before the ASSERT that follows, which returns from the test on failure and would
    // otherwise leave the registered entry pointing at freed data.
    vorn::kernel::clearResourcesForTests();
    ASSERT_GE(outcome().centreRow, 0);
    EXPECT_EQ(outcome().chosen, kFruitNames[outcome().centreRow]) << "sorted already";
    EXPECT_EQ(outcome().checked, static_cast<UINT>(BST_CHECKED));
}

// --- Its look ---

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kNavy = RGB(0, 0, 128);
// Both the text of disabled items and the outer shadow of the sunken edge.
constexpr COLORREF kGrey = RGB(128, 128, 128);
// The button face, one of the two colours of the scroll bar's track.
constexpr COLORREF kFace = RGB(192, 192, 192);

class ListBoxLookTest : public ListBoxTest {
protected:
    // Reads a pixel in the list's client coordinates, so `panel` has to be made first. Within the
    // class this name hides the function that writes script points.
    COLORREF at(int x, int y) const { return vorn::test::pixelAt(panel.list, x, y); }
    // 132 is the client width of 148 less the 16 of the scroll bar, so counts over a row leave the
    // bar's black and white pixels out.
    RECT rowRect(int index, int right = 132) const {
        return RECT{0, index * rowHeight(), right, (index + 1) * rowHeight()};
    }
    Panel panel{};
};

TEST_F(ListBoxLookTest, ItemsSelectionFocusAndScrollBar) {
    panel = makePanel(kNotifying, 5, rowHeight());
    send(panel.list, LB_SETCURSEL, 1);
    SetFocus(panel.list);
    // Lets the list paint before its pixels are read.
    session.pump();
    int h = rowHeight();
    // x = 120 lies to the right of the short names but left of the scroll bar, so it shows the
    // row's background.
    EXPECT_EQ(at(120, h / 2), kWhite) << "the window colour behind the items";
    EXPECT_GT(vorn::test::countPixels(panel.list, rowRect(0), kBlack), 0) << "Apple in black";
    EXPECT_EQ(at(120, h + h / 2), kNavy) << "the selected row in the highlight";
    EXPECT_GT(vorn::test::countPixels(panel.list, rowRect(1), kWhite), 10) << "its text white";
    EXPECT_EQ(vorn::test::countPixels(panel.list, rowRect(1), kBlack), 0);
    // The dotted focus rectangle inverts every other pixel of the selected row's outline.
    EXPECT_EQ(at(0, h), RGB(255, 255, 127));
    // Inverting navy, (0, 0, 128), gives (255, 255, 127). The pixels at 0 and 2 are inverted and
    // the one between them is not, which shows the dots.
    EXPECT_EQ(at(1, h), kNavy);
    EXPECT_EQ(at(2, h), RGB(255, 255, 127));

    // Seven items in five rows: a scroll bar at the right, 16 wide, with arrows and a thumb.
    EXPECT_EQ(at(139, 7), kBlack) << "the up arrow's tip";
    EXPECT_EQ(at(132, 0), RGB(223, 223, 223)) << "the arrow button's light edge";
    EXPECT_EQ(at(147, 15), kBlack) << "its dark edge";
    EXPECT_EQ(at(139, 5 * h - 7), kBlack) << "the down arrow";
    EXPECT_EQ(at(133, 17), kWhite) << "the thumb's highlight, at the top of the track";
    // The down arrow starts at 5 * h - 16, so this is the last row of the track, well away from
    // the thumb.
    int below = 5 * h - 17;
    // Which of the two colours falls on this pixel can change with the row height, so either will
    // do; the next check then requires its neighbour to be the other one.
    EXPECT_TRUE(at(133, below) == kWhite || at(133, below) == kFace) << "the track";
    EXPECT_NE(at(133, below), at(134, below)) << "a checkerboard";

    // The border is the window frame colour, on the parent's pixels around the client area.
    EXPECT_EQ(vorn::test::pixelAt(panel.parent, kListLeft, kListTop), kBlack);
    // The frame's last column is 10 + 150 - 1 = 159 in the parent's coordinates.
    EXPECT_EQ(vorn::test::pixelAt(panel.parent, kListLeft + kListWidth - 1, kListTop + 20), kBlack);

    // Losing the focus takes the focus rectangle away; the highlight stays.
    SetFocus(nullptr);
    session.pump();
    EXPECT_EQ(at(0, h), kNavy);
}

// The list has WS_VSCROLL, but three items fit in five rows. The strip where the bar would stand
// is 16 wide, and its white pixels must equal its whole area, so a single pixel of a bar would
// fail.
TEST_F(ListBoxLookTest, NoScrollBarWhenEverythingFits) {
    panel = makePanel(kNotifying, 5, rowHeight(), 0, 3);
    session.pump();
    RECT strip{132, 0, 148, 5 * rowHeight()};
    EXPECT_EQ(vorn::test::countPixels(panel.list, strip, kWhite), 16 * 5 * rowHeight());
}

TEST_F(ListBoxLookTest, TheParentsBrushAndTheClientEdge) {
    HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
    // Set before the panel is made, so that the list gets it the first time it asks for its
    // colours.
    parentLog().listBrush = green;
    panel = makePanel(LBS_NOTIFY, 5, rowHeight(), WS_EX_CLIENTEDGE, 2);
    session.pump();
    // Row 4 lies below the two items, so the brush has to fill the empty part of the list too.
    EXPECT_EQ(at(100, 4 * rowHeight()), RGB(0, 255, 0));
    // The sunken edge: shadow and dark shadow at the top left, white and light at the bottom
    // right.
    HWND parent = panel.parent;
    // The last pixel of the window: the height is five rows plus 4 for the client edge. With rows
    // 13 high, lastY is 10 + 65 + 4 - 1 = 78. One pixel further in lies the inner line of the
    // edge.
    int lastX = kListLeft + kListWidth - 1, lastY = kListTop + 5 * rowHeight() + 4 - 1;
    EXPECT_EQ(vorn::test::pixelAt(parent, kListLeft, kListTop), kGrey);
    EXPECT_EQ(vorn::test::pixelAt(parent, kListLeft + 1, kListTop + 1), kBlack);
    EXPECT_EQ(vorn::test::pixelAt(parent, lastX, lastY), kWhite);
    EXPECT_EQ(vorn::test::pixelAt(parent, lastX - 1, lastY - 1), RGB(223, 223, 223));
    // The window goes first, as it would ask for the brush again whenever it painted.
    DestroyWindow(parent);
    DeleteObject(green);
}

TEST_F(ListBoxLookTest, DisabledItemsAreGrey) {
    panel = makePanel(kNotifying, 5, rowHeight(), 0, 2);
    EnableWindow(panel.list, FALSE);
    session.pump();
    // No black at all means that the text was drawn in the disabled colour alone; the count of
    // grey then shows that it was drawn.
    EXPECT_EQ(vorn::test::countPixels(panel.list, rowRect(0), kBlack), 0);
    EXPECT_GT(vorn::test::countPixels(panel.list, rowRect(0), kGrey), 0);
}

}  // namespace
