// Dialog boxes: templates written here in the extended layout, and the launcher's own, opened
// modally and answered by script steps, by the script running out and by the dialog procedure;
// their windows and controls laid out in dialog units of the dialog font.
#include <cstring>
#include <string>
#include <vector>

#include "Art.h"
#include "Harness.h"
#include "Pixels.h"
#include "Platform/Kernel/Resources.h"
#include "Platform/User/DialogTemplate.h"
#include "Platform/Win32.h"
#include "ResourceScript.h"

namespace {

// Const and not constexpr, because a reinterpret_cast is not allowed in a constant expression.
const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
// The predefined class ordinals of a dialog template. The writer puts one of them after a 0xFFFF
// word in place of a class name.
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

// The tests fill this by position, so the order of the fields is part of every item list below.
// The position and size are in dialog units, not pixels.
struct ItemLayout {
    DWORD style;
    int x, y, cx, cy;
    DWORD id;
    WORD atom;
    std::string title;
};

// A popup dialog at 10, 10 with a font, ready but for its items. A test that sets its own style
// has to put DS_SETFONT back in, or the writer leaves out the font and the points and face given
// here count for nothing.
struct TemplateLayout {
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    DWORD exStyle = 0;
    int x = 10, y = 10, cx = 160, cy = 60;
    std::string title = "Choose";
    std::string face = "MS Sans Serif";
    int points = 8;
    std::vector<ItemLayout> items;
};

// Writes the bytes of an extended dialog template from the published layout.
class TemplateWriter {
public:
    // Clears the buffer first, so one writer can be used again. The fields go out strictly in
    // layout order, because a reader finds each one only by what came before it.
    std::vector<BYTE> write(const TemplateLayout& t) {
        bytes_.clear();
        // The version and then the signature, in bytes 0 to 3. The broken template tests spoil
        // byte 0 or byte 2, so these two words have to stay in front.
        word(1);
        word(0xFFFF);
        dword(0);
        dword(t.exStyle);
        dword(t.style);
        // The count has to agree with the items written below, as nothing else marks where the
        // list ends.
        word(static_cast<WORD>(t.items.size()));
        for (int v : {t.x, t.y, t.cx, t.cy}) word(static_cast<WORD>(v));
        word(0);  // no menu
        word(0);  // the dialog class
        text(t.title);
        // The font block exists only with this style bit. Written without it, its words would be
        // read as the start of the first item.
        if (t.style & DS_SETFONT) {
            word(static_cast<WORD>(t.points));
            word(400);
            // The low byte goes out first, so this one word is the byte 0 for italic followed by
            // the byte 1 for the character set.
            word(0x0100);  // not italic, DEFAULT_CHARSET
            text(t.face);
        }
        // Each item starts at a multiple of four bytes from the start of the template. With the
        // default title and face the header ends at byte 78, so two zero bytes follow and the
        // first item starts at 80. The padding goes before an item and never after the last one.
        for (const ItemLayout& item : t.items) {
            while (bytes_.size() % 4 != 0) bytes_.push_back(0);
            dword(0);
            dword(0);
            dword(item.style);
            for (int v : {item.x, item.y, item.cx, item.cy}) word(static_cast<WORD>(v));
            dword(item.id);
            // Says that an ordinal follows; any other first word would be read as the start of a
            // class name.
            word(0xFFFF);
            word(item.atom);
            text(item.title);
            word(0);  // no creation data
        }
        return bytes_;
    }

private:
    // Puts the low byte first whatever the byte order of the machine, as the template format is
    // little-endian.
    void word(WORD v) {
        bytes_.push_back(static_cast<BYTE>(v & 0xFF));
        bytes_.push_back(static_cast<BYTE>(v >> 8));
    }
    void dword(DWORD v) {
        word(static_cast<WORD>(v & 0xFFFF));
        word(static_cast<WORD>(v >> 16));
    }
    // Widens each byte to a 16-bit character and closes with a zero word. The cast through BYTE
    // keeps a character above 0x7F from being sign-extended to 0xFFxx. No code page is applied, so
    // the text should be ASCII or Latin-1.
    void text(const std::string& s) {
        for (char c : s) word(static_cast<BYTE>(c));
        word(0);
    }
    std::vector<BYTE> bytes_;
};

// Runs a dialog from the layout's bytes, kept aligned as a template in memory is.
INT_PTR runLayout(const TemplateLayout& layout, HWND owner, DLGPROC proc, LPARAM param = 0) {
    std::vector<BYTE> bytes = TemplateWriter().write(layout);
    // The four-byte steps inside the template count from its start, so the start has to be aligned
    // too, which a vector of bytes does not promise as a type. The size is rounded up to whole
    // DWORDs: 78 bytes would take 20 of them.
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return DialogBoxIndirectParamA(kInstance, reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()),
                                   owner, proc, param);
}

// The label comes first but is no tab stop, so Yes is the first control to get the focus and Tab
// goes on to No and Cancel. Passing BS_PUSHBUTTON for yesStyle leaves a dialog with no default
// button at all. The scripts name these buttons by number: IDCANCEL is 2, IDYES 6 and IDNO 7.
TemplateLayout yesNoCancel(DWORD yesStyle = BS_DEFPUSHBUTTON) {
    TemplateLayout t;
    t.items = {
        {kChild | SS_LEFT, 7, 7, 140, 10, 100, kStatic, "Go on?"},
        {static_cast<DWORD>(kChild | WS_TABSTOP | yesStyle), 7, 40, 40, 14, IDYES, kButton, "Yes"},
        {kChild | WS_TABSTOP, 55, 40, 40, 14, IDNO, kButton, "No"},
        {kChild | WS_TABSTOP, 103, 40, 40, 14, IDCANCEL, kButton, "Cancel"}};
    return t;
}

// What the dialog procedures saw.
struct Seen {
    bool initialised = false;
    // Starts as true so that a dialog whose initialisation never ran fails the check that the
    // owner was disabled.
    bool ownerEnabledInside = true;
    HWND owner = nullptr;
    HWND dialog = nullptr;
    HWND initialFocusWparam = nullptr;
    LPARAM param = 0;
    // An input among the results: the test sets what WM_INITDIALOG is to answer. It has to be set
    // after g_seen is reset, or the reset puts TRUE back.
    INT_PTR initReturn = TRUE;
    std::vector<int> commands;
};
Seen g_seen;

// Notes what initialisation was given and ends the dialog with the id of the first command that
// comes. It does not look at the notification code, so it suits templates of labels and buttons;
// an edit's change notification would end the dialog as well.
INT_PTR CALLBACK EndOnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            g_seen.initialised = true;
            g_seen.dialog = hwnd;
            g_seen.initialFocusWparam = reinterpret_cast<HWND>(wParam);
            g_seen.param = lParam;
            // Asked from inside the dialog, the only time the owner is expected to be disabled.
            // Without an owner the field keeps its starting value.
            if (g_seen.owner != nullptr) g_seen.ownerEnabledInside = IsWindowEnabled(g_seen.owner);
            return g_seen.initReturn;
        case WM_COMMAND:
            g_seen.commands.push_back(LOWORD(wParam));
            EndDialog(hwnd, LOWORD(wParam));
            return TRUE;
        default: return FALSE;
    }
}

// A visible owner without WS_DISABLED, so it is enabled before the dialog opens. The result of the
// registration is not looked at: when the class is there already, the call goes on to make the
// window.
HWND makeOwner() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "DialogOwner";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "DialogOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                           nullptr, nullptr, nullptr, nullptr);
}

// One way of answering the dialog. The expected id is checked as the return value, as the only
// command the procedure saw and as the result in the closing event.
struct AnswerCase {
    const char* name;
    std::string script;
    DWORD yesStyle;
    INT_PTR initReturn;
    int expected;
};

class DialogAnswerTest : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(DialogAnswerTest, EndsWithTheChosenCommand) {
    const AnswerCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(c.script);
    HWND owner = makeOwner();
    // The reset comes first, as it would wipe the owner and the answer set on the next two lines.
    g_seen = Seen{};
    g_seen.owner = owner;
    g_seen.initReturn = c.initReturn;

    // The 77 goes in as the creation parameter and has to come out as the lParam of WM_INITDIALOG.
    EXPECT_EQ(runLayout(yesNoCancel(c.yesStyle), owner, EndOnCommand, 77), c.expected);

    EXPECT_TRUE(g_seen.initialised);
    EXPECT_EQ(g_seen.param, 77);
    EXPECT_FALSE(g_seen.ownerEnabledInside) << "the owner is disabled while the dialog runs";
    EXPECT_TRUE(IsWindowEnabled(owner)) << "and enabled again after";
    EXPECT_FALSE(IsWindow(g_seen.dialog)) << "the dialog is gone";
    EXPECT_EQ(g_seen.commands, std::vector<int>{c.expected});
    auto events = session.events("dialog");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].str("op"), "open");
    EXPECT_EQ(events[0].str("title"), "Choose");
    // A template passed in memory has no resource id and is logged as 0; the launcher's shutdown
    // dialog, opened by number, is logged as 136.
    EXPECT_EQ(events[0].num("id"), 0);
    EXPECT_EQ(events[1].str("op"), "end");
    EXPECT_EQ(events[1].num("result"), c.expected);
    EXPECT_TRUE(session.events("script-error").empty());
}

// The focus starts on Yes when initialisation answers TRUE, so one Tab reaches No, two reach
// Cancel and three come back to Yes. The number in a clickwin step is the control's id. In the two
// cases that answer FALSE no button has the focus: Enter then takes the default button, and where
// Yes is a plain push button it gives IDOK, though the template has no control with that id.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogAnswerTest,
    ::testing::Values(
        AnswerCase{"ScriptRunsOutAnswersAsEnter", "", BS_DEFPUSHBUTTON, TRUE, IDYES},
        AnswerCase{"EnterOnTheFocusedDefault", "key Return\n", BS_DEFPUSHBUTTON, TRUE, IDYES},
        AnswerCase{"TabThenEnterTakesTheFocusedButton", "key Tab\nkey Return\n", BS_DEFPUSHBUTTON,
                   TRUE, IDNO},
        AnswerCase{"TabGoesRoundTheTabStops", "key Tab\nkey Tab\nkey Tab\nkey Return\n",
                   BS_DEFPUSHBUTTON, TRUE, IDYES},
        AnswerCase{"TabSkipsControlsWithoutTabStop", "key Tab\nkey Tab\nkey Return\n",
                   BS_DEFPUSHBUTTON, TRUE, IDCANCEL},
        AnswerCase{"EscapeIsCancel", "key Escape\n", BS_DEFPUSHBUTTON, TRUE, IDCANCEL},
        AnswerCase{"ClickOnNo", "clickwin Choose 7\n", BS_DEFPUSHBUTTON, TRUE, IDNO},
        AnswerCase{"ClickOnCancel", "clickwin Choose 2\n", BS_DEFPUSHBUTTON, TRUE, IDCANCEL},
        AnswerCase{"UnfocusedEnterTakesTheDefaultButton", "key Return\n", BS_DEFPUSHBUTTON, FALSE,
                   IDYES},
        AnswerCase{"UnfocusedEnterWithoutDefaultIsOk", "key Return\n", BS_PUSHBUTTON, FALSE, IDOK}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DialogFocusTest, InitDialogGetsTheFirstTabStopAndFocusGoesThereUnlessRefused) {
    for (INT_PTR initReturn : {TRUE, FALSE}) {
        SCOPED_TRACE(initReturn);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session("key Escape\n");
        g_seen = Seen{};
        g_seen.initReturn = initReturn;
        // A static member of a local class can be passed as a plain function pointer, which keeps
        // the procedure beside the test that uses it.
        struct Probe {
            static INT_PTR CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
                // This entry goes in before EndOnCommand adds the command's own id, so one command
                // leaves two entries and the first is the focus flag. After EndOnCommand has
                // called EndDialog the focus would no longer tell anything.
                if (msg == WM_COMMAND) {
                    // The focus at the first command tells where initialisation left it.
                    g_seen.commands.push_back(GetFocus() == GetDlgItem(hwnd, IDYES) ? 1 : 0);
                }
                return EndOnCommand(hwnd, msg, wParam, lParam);
            }
        };
        EXPECT_EQ(runLayout(yesNoCancel(), nullptr, Probe::proc), IDCANCEL);
        // The first tab stop is handed over in both runs; the answer only decides whether the
        // focus is then moved there.
        ASSERT_NE(g_seen.initialFocusWparam, nullptr);
        ASSERT_EQ(g_seen.commands.size(), 2u);
        EXPECT_EQ(g_seen.commands[0], initReturn ? 1 : 0);
    }
}

// Ends with the creation parameter as its result, so the caller picks the number it expects back:
// 1234 in, 1234 out.
INT_PTR CALLBACK EndAtOnce(HWND hwnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        EndDialog(hwnd, lParam);
        return TRUE;
    }
    return FALSE;
}

TEST(DialogEndTest, EndDialogFromInitialisationReturnsItsResultWithoutWaiting) {
    vorn::test::TempDir dir;
    // A step the dialog never sees: the script is still there when the dialog ends.
    vorn::test::HeadlessSession session("clickwin Choose 7\n");
    EXPECT_EQ(runLayout(yesNoCancel(), nullptr, EndAtOnce, 1234), 1234);
    // The dialog is destroyed although its message loop never had anything to do.
    EXPECT_EQ(FindWindowA(nullptr, "Choose"), nullptr);
    auto events = session.events("dialog");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].num("result"), 1234);
}

int g_timerEnds = 0;
// The timer is due after 100 ms while the script holds the dialog with a wait step of 500, so the
// end comes from a message in the middle of the wait. The timer is killed before EndDialog, which
// keeps the count at one. The negative result shows that the value comes back with its sign.
INT_PTR CALLBACK EndOnTimer(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetTimer(hwnd, 5, 100, nullptr);
        return TRUE;
    }
    if (msg == WM_TIMER) {
        ++g_timerEnds;
        KillTimer(hwnd, 5);
        EndDialog(hwnd, -7);
        return TRUE;
    }
    return FALSE;
}

TEST(DialogEndTest, EndDialogWhileWaitingEndsTheLoop) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wait 500\n");
    g_timerEnds = 0;
    EXPECT_EQ(runLayout(yesNoCancel(), nullptr, EndOnTimer), -7);
    EXPECT_EQ(g_timerEnds, 1);
}

// Leaves WM_CLOSE unhandled, so the dialog turns it into the IDCANCEL command, and the id of that
// command becomes the result. The -1 of this test comes from CloseHandled below.
INT_PTR CALLBACK CloseIsMinusOne(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // Posted and not sent, so that initialisation is finished and the dialog's loop is running
        // when the close arrives.
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

// Takes WM_CLOSE itself and passes on the rest, so CloseIsMinusOne still posts the close during
// initialisation. Returning TRUE keeps the IDCANCEL command from being made.
INT_PTR CALLBACK CloseHandled(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_CLOSE) {
        EndDialog(hwnd, -1);
        return TRUE;
    }
    return CloseIsMinusOne(hwnd, msg, wParam, lParam);
}

TEST(DialogCloseTest, CloseIsCancelUnlessTheProcedureTakesIt) {
    struct Case {
        DLGPROC proc;
        INT_PTR expected;
    };
    // A dialog whose script has run out answers as Enter does, which would be IDYES here. Either
    // expected value therefore shows that the posted close was dealt with first.
    for (const Case& c : {Case{CloseIsMinusOne, IDCANCEL}, Case{CloseHandled, -1}}) {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        EXPECT_EQ(runLayout(yesNoCancel(), nullptr, c.proc), c.expected);
    }
}

// The dialog font's base units, measured here as dialog units are defined.
SIZE baseUnitsOf(const char* face, int points) {
    // Points become pixels at 96 to the inch, rounded to the nearest: 8 points give (768 + 36) /
    // 72 = 11 and 14 points give 19. The minus sign asks for the height of the characters and not
    // of the whole cell.
    HFONT font = CreateFontA(-(points * 96 + 36) / 72, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SIZE letters{};
    GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    // The old font goes back into the device context first, because a font must not be deleted
    // while it is selected.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    DeleteObject(font);
    // The average width of the 52 letters, rounded, in whole numbers: a total of 312 gives 312 /
    // 26 = 12, then 13 / 2 = 6, and a total of 338, an average of 6.5, gives 7. The height is
    // taken from the font as it is.
    return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

// Turns dialog units into pixels, rounded to the nearest. The last argument is 4 across and 8
// down: with a base width of 6, a position of 94 is (564 + 2) / 4 = 141. Values below zero would
// round the wrong way, as the division cuts towards zero.
int units(int value, int base, int per) {
    return (value * base + per / 2) / per;
}

// Filled by Measure while the dialog exists and read by the test after it is gone, so values are
// kept here and not window handles.
RECT g_itemRect{}, g_client{}, g_window{};
DWORD g_exStyle = 0;
std::string g_classes;
HFONT g_font = nullptr;
// Takes every measurement during initialisation and ends the dialog at once with 1, which tells
// the test that it ran. The template has to hold controls 300, 301 and 302.
INT_PTR CALLBACK Measure(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    HWND item = GetDlgItem(hwnd, 300);
    GetWindowRect(item, &g_itemRect);
    // Moves the control's rectangle from screen to client coordinates, so that the frame, the
    // caption and the dialog's own position drop out of the comparison with dialog units.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&g_itemRect, -origin.x, -origin.y);
    GetClientRect(hwnd, &g_client);
    GetWindowRect(hwnd, &g_window);
    g_exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    g_font = reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0));
    // The class names are joined with semicolons in the order of the ids, the dialog's own class
    // last, so that one string comparison covers all four windows.
    g_classes.clear();
    for (int id : {300, 301, 302}) {
        char name[32] = {};
        GetClassNameA(GetDlgItem(hwnd, id), name, sizeof name);
        g_classes += std::string(name) + ";";
    }
    char dialogClass[32] = {};
    GetClassNameA(hwnd, dialogClass, sizeof dialogClass);
    g_classes += dialogClass;
    EndDialog(hwnd, 1);
    return TRUE;
}

struct GeometryCase {
    const char* face;
    int points;
    DWORD style;
    DWORD exStyleWanted;
};

TEST(DialogGeometryTest, ControlsAndClientAreaComeInDialogUnitsOfTheFont) {
    // The first two rows check a style of the template that has to show up as an extended window
    // style. The third wants no extended style, so that check holds as it stands, and the position
    // is checked instead.
    const GeometryCase cases[] = {
        {"MS Sans Serif", 8, DS_MODALFRAME, WS_EX_DLGMODALFRAME},
        {"Verdana", 9, DS_SYSMODAL | DS_3DLOOK, WS_EX_TOPMOST},
        {"MS Sans Serif", 14, DS_CENTER, 0},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.points);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        TemplateLayout t;
        t.face = c.face;
        t.points = c.points;
        // This replaces the default style altogether, so DS_SETFONT is named again; without it the
        // face and points above would not reach the template.
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | c.style;
        // An odd width, so that rounding counts: at a base width of 6 it is 301.5 pixels and has
        // to become 302.
        t.cx = 201;
        t.cy = 80;
        t.items = {{kChild | WS_TABSTOP, 94, 59, 50, 14, 300, kButton, "YES"},
                   {kChild, 7, 7, 30, 10, 301, kStatic, "Text"},
                   {kChild | WS_TABSTOP, 40, 7, 100, 12, 302, kEdit, ""}};
        ASSERT_EQ(runLayout(t, nullptr, Measure), 1);
        SIZE base = baseUnitsOf(c.face, c.points);
        ASSERT_GT(base.cx, 0);
        EXPECT_EQ(g_itemRect.left, units(94, base.cx, 4));
        EXPECT_EQ(g_itemRect.top, units(59, base.cy, 8));
        EXPECT_EQ(g_itemRect.right - g_itemRect.left, units(50, base.cx, 4));
        EXPECT_EQ(g_itemRect.bottom - g_itemRect.top, units(14, base.cy, 8));
        // The template's size is that of the client area; the caption and the frame are added
        // around it.
        EXPECT_EQ(g_client.right, units(201, base.cx, 4));
        EXPECT_EQ(g_client.bottom, units(80, base.cy, 8));
        EXPECT_EQ(g_exStyle & c.exStyleWanted, c.exStyleWanted);
        EXPECT_NE(g_font, nullptr) << "each control is given the dialog font";
        WNDCLASSA edit{};
        // The third class expected depends on whether an EDIT class is registered at this moment;
        // if there is none, the control is expected to be a STATIC.
        std::string editClass = GetClassInfoA(nullptr, "EDIT", &edit) ? "EDIT" : "STATIC";
        EXPECT_EQ(g_classes, "BUTTON;STATIC;" + editClass + ";#32770");
        if (c.style & DS_CENTER) {
            // The middle of the work area: the screen above the taskbar.
            RECT work{};
            ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
            // Makes sure the work area is shorter than the screen. Were they equal, the checks
            // below could not tell a dialog centred in the one from a dialog centred in the other.
            EXPECT_LT(work.bottom, GetSystemMetrics(SM_CYSCREEN));
            EXPECT_EQ(g_window.left,
                      work.left + (work.right - work.left - (g_window.right - g_window.left)) / 2);
            EXPECT_EQ(g_window.top,
                      work.top + (work.bottom - work.top - (g_window.bottom - g_window.top)) / 2);
        }
    }
}

// What a dialog of one template measures at one DPI: its button, its client area, the button's
// dialog units through MapDialogRect, and the system's base units.
struct DpiMeasures {
    RECT item{}, client{}, mapped{};
    LONG baseUnits = 0;
};

DpiMeasures g_dpi;
// Like Measure, but it also has the dialog convert the button's own units, so that the two ways of
// getting pixels can be compared.
INT_PTR CALLBACK MeasureForDpi(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    GetWindowRect(GetDlgItem(hwnd, 300), &g_dpi.item);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&g_dpi.item, -origin.x, -origin.y);
    GetClientRect(hwnd, &g_dpi.client);
    // The button's place in the template as edges and not as a size, so 94, 59, 144, 73.
    // MapDialogRect overwrites it with pixels.
    g_dpi.mapped = RECT{94, 59, 94 + 50, 59 + 14};
    EXPECT_TRUE(MapDialogRect(hwnd, &g_dpi.mapped));
    // These units belong to the system font and not to the font of this dialog: the width in the
    // low word, the height in the high word.
    g_dpi.baseUnits = GetDialogBaseUnits();
    EndDialog(hwnd, 1);
    return TRUE;
}

TEST(DialogGeometryTest, At192DpiTheDialogAndItsControlsAreTwiceTheSize) {
    DpiMeasures at[2];
    for (int i = 0; i < 2; ++i) {
        vorn::test::TempDir dir;
        // The step is in force before the dialog is laid out: the procedure ends the dialog during
        // initialisation, and its measurements are already those of the new DPI.
        vorn::test::HeadlessSession session(i == 0 ? "dpi 96\n" : "dpi 192\n");
        TemplateLayout t;
        t.cx = 201;
        t.cy = 80;
        t.items = {{kChild | WS_TABSTOP, 94, 59, 50, 14, 300, kButton, "YES"}};
        ASSERT_EQ(runLayout(t, nullptr, MeasureForDpi), 1);
        at[i] = g_dpi;
        EXPECT_EQ(at[i].mapped.left, at[i].item.left) << "MapDialogRect measures as the dialog";
        EXPECT_EQ(at[i].mapped.bottom, at[i].item.bottom);
        // The points of the dialog's font become pixels at the DPI.
        HDC hdc = GetDC(nullptr);
        int pixelsPerInch = GetDeviceCaps(hdc, LOGPIXELSY);
        ReleaseDC(nullptr, hdc);
        EXPECT_EQ(pixelsPerInch, i == 0 ? 96 : 192);
    }
    // Twice, give or take the rounding of the font's points into pixels at each DPI (8 points
    // are 11 pixels at 96 dpi, but 21 and not 22 at 192).
    auto ratio = [](LONG at192, LONG at96) {
        return static_cast<double>(at192) / static_cast<double>(at96);
    };
    // The tolerance has to let the font's rounding through: 21 pixels over 11 is 1.91 and not 2,
    // and the sizes in dialog units follow the font.
    EXPECT_NEAR(ratio(at[1].item.right - at[1].item.left, at[0].item.right - at[0].item.left), 2.0,
                0.1);
    EXPECT_NEAR(ratio(at[1].item.bottom - at[1].item.top, at[0].item.bottom - at[0].item.top), 2.0,
                0.1);
    EXPECT_NEAR(ratio(at[1].item.left, at[0].item.left), 2.0, 0.1);
    EXPECT_NEAR(ratio(at[1].item.top, at[0].item.top), 2.0, 0.1);
    EXPECT_NEAR(ratio(at[1].client.right, at[0].client.right), 2.0, 0.1);
    EXPECT_NEAR(ratio(at[1].client.bottom, at[0].client.bottom), 2.0, 0.1);
    // The system font's units: 16 high at 96 dpi, twice that at 192.
    EXPECT_EQ(HIWORD(at[0].baseUnits), 16);
    EXPECT_EQ(HIWORD(at[1].baseUnits), 32);
    // The width is a rounded average at each DPI, so doubling it may be one pixel out.
    EXPECT_NEAR(LOWORD(at[1].baseUnits), 2 * LOWORD(at[0].baseUnits), 1);
}

std::string g_text;
LONG_PTR g_user = 0;
INT_PTR CALLBACK ItemTexts(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    SetWindowLongPtrA(hwnd, DWLP_USER, 0x5150);
    // Read back while the dialog is still there, as the slot goes away with the window.
    g_user = GetWindowLongPtrA(hwnd, DWLP_USER);
    EXPECT_TRUE(SetDlgItemTextA(hwnd, 100, "Changed"));
    char buffer[32] = {};
    // The count leaves out the closing zero: "Changed" is 7.
    EXPECT_EQ(GetDlgItemTextA(hwnd, 100, buffer, sizeof buffer), 7u);
    g_text = buffer;
    EXPECT_EQ(SendDlgItemMessageA(hwnd, IDNO, WM_GETTEXTLENGTH, 0, 0), 2);
    // The buffer still holds "Changed" from the call above, so the empty string checked on the
    // next line shows that a missing control clears the buffer and does not just return 0.
    EXPECT_EQ(GetDlgItemTextA(hwnd, 999, buffer, sizeof buffer), 0u);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_FALSE(SetDlgItemTextA(hwnd, 999, "x"));
    EndDialog(hwnd, 3);
    return TRUE;
}

TEST(DialogItemTest, ItemTextsAndTheUserSlot) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    EXPECT_EQ(runLayout(yesNoCancel(), nullptr, ItemTexts), 3);
    EXPECT_EQ(g_text, "Changed");
    EXPECT_EQ(g_user, 0x5150);
}

// The TRUE a dialog procedure returns says only that the message was handled. What SendMessageA
// gives its caller is taken from the DWLP_MSGRESULT slot, so 4242 has to be stored there before
// returning.
INT_PTR CALLBACK AnswerThroughMsgResult(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_USER + 50) {
        SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 4242);
        return TRUE;
    }
    if (msg == WM_INITDIALOG) {
        g_user = SendMessageA(hwnd, WM_USER + 50, 0, 0);
        EndDialog(hwnd, 0);
        return TRUE;
    }
    return FALSE;
}

TEST(DialogItemTest, AHandledMessageAnswersWithTheResultSlot) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    g_user = 0;
    EXPECT_EQ(runLayout(yesNoCancel(), nullptr, AnswerThroughMsgResult), 0);
    EXPECT_EQ(g_user, 4242);
}

TEST(DialogTemplateTest, ABrokenTemplateOrAMissingResourceFails) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    std::vector<BYTE> bytes = TemplateWriter().write(yesNoCancel());
    // Turns the version from 1 to 0 and leaves the 0xFFFF after it, a header that is to be refused
    // and not read as something else.
    bytes[0] = 0;  // not the extended layout's signature
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    EXPECT_EQ(DialogBoxIndirectParamA(kInstance, reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()),
                                      nullptr, EndOnCommand, 0),
              -1);
    EXPECT_EQ(DialogBoxParamA(kInstance, MAKEINTRESOURCEA(4321), nullptr, EndOnCommand, 0), -1);
    // With no open event, the -1 above is a failure to make the dialog and not the result of one
    // that ran.
    EXPECT_TRUE(session.events("dialog").empty());
}

// The launcher's own template, from its resource script.
class LauncherTemplateTest : public vorn::test::HeadlessTest {
protected:
    // The registered entries point into the fixture's own vectors, so they are taken out before
    // the fixture is destroyed.
    void TearDown() override { vorn::kernel::clearResourcesForTests(); }
    // Both helpers use ASSERT, which leaves only the helper itself when it fails. The tests
    // therefore call them inside ASSERT_NO_FATAL_FAILURE, so as not to go on without resources.
    void compileLauncherResources();
    void compileAndRegister(const std::string& path);
    // Owns the bytes of the compiled resources. The entries below hold plain pointers into it, so
    // it must not change while they are registered.
    std::vector<vorn::rc::Resource> compiled;
    std::vector<vorn::kernel::ResourceEntry> entries;
};

// The launcher's resource script, with the art files it names written first.
void LauncherTemplateTest::compileLauncherResources() {
    // Each icon file gets a picture of 32 and one of 16 pixels. The files are opened by name alone
    // and so land in the current directory, where they have to be before the script that names
    // them is compiled.
    for (const vorn::art::IconArt& art : vorn::art::iconArt()) {
        std::vector<std::uint8_t> ico = vorn::art::encodeIco(
            {vorn::art::drawIcon(art.id, 32), vorn::art::drawIcon(art.id, 16)});
        FILE* f = std::fopen(art.file, "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(ico.data(), 1, ico.size(), f);
        std::fclose(f);
    }
    std::vector<std::uint8_t> bmp = vorn::art::encodeBmp(vorn::art::drawFreeResources());
    FILE* f = std::fopen("FreeResources.bmp", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);
    compileAndRegister(VORN_SOURCE_DIR "/Resources/Vornbar.rc");
}

void LauncherTemplateTest::compileAndRegister(const std::string& path) {
    vorn::rc::Result result = vorn::rc::compileFile(path, {dir.path().string()});
    ASSERT_FALSE(result.error);
    compiled = result.resources;
    entries.clear();
    // Goes over the kept copy and not over the local result, which is gone when this function
    // returns, and by reference, since a copy made for the loop would leave each entry pointing at
    // freed bytes.
    for (const vorn::rc::Resource& r : compiled) {
        entries.push_back({r.type, r.id, r.data.data(), static_cast<DWORD>(r.data.size())});
    }
    vorn::kernel::registerResources(entries.data(), entries.size());
}

TEST_F(LauncherTemplateTest, TheShutdownTemplateOpensAndIsAnsweredByAClick) {
    struct Case {
        std::string script;
        int expected;
    };
    // Compiled once, before the loop; the registered resources serve all three sessions.
    ASSERT_NO_FATAL_FAILURE(compileLauncherResources());
    // The window title is in quotes because it has a space in it. Here 6 is IDYES, while 1012 is
    // an id of the template's own and shows that a result need not be one of the standard answers.
    for (const Case& c :
         {Case{"clickwin \"Vornbar Shutdown\" 6\n", IDYES},
          Case{"clickwin \"Vornbar Shutdown\" 1012\n", 1012}, Case{"key Escape\n", IDCANCEL}}) {
        SCOPED_TRACE(c.script);
        vorn::test::HeadlessSession run(c.script);
        HWND owner = makeOwner();
        g_seen = Seen{};
        g_seen.owner = owner;
        EXPECT_EQ(DialogBoxParamA(kInstance, MAKEINTRESOURCEA(136), owner, EndOnCommand, 0),
                  c.expected);
        EXPECT_FALSE(g_seen.ownerEnabledInside);
        EXPECT_TRUE(IsWindowEnabled(owner));
        auto events = run.events("dialog");
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].num("id"), 136);
        EXPECT_EQ(events[0].str("title"), "Vornbar Shutdown");
        EXPECT_EQ(events[1].num("result"), c.expected);
    }
}

// An EDITTEXT without styles of its own gets rc.exe's: a bordered, left-aligned tab stop.
TEST_F(LauncherTemplateTest, AnEditTextIsABorderedLeftAlignedTabStop) {
    // The control has id 5 and stands at 1, 2 with a size of 30 by 10. The template is read back
    // and not opened, since an opened dialog turns the border of an edit into a sunken edge and
    // the style from the compiler could no longer be seen.
    dir.write("e.rc", "1 DIALOGEX 0, 0, 100, 40\nBEGIN\n  EDITTEXT 5, 1, 2, 30, 10\nEND\n");
    ASSERT_NO_FATAL_FAILURE(compileAndRegister("e.rc"));
    HRSRC info = FindResourceA(kInstance, MAKEINTRESOURCEA(1), RT_DIALOG);
    ASSERT_NE(info, nullptr);
    auto t = vorn::user::readDialogTemplate(
        static_cast<const BYTE*>(LockResource(LoadResource(kInstance, info))),
        SizeofResource(kInstance, info));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->items.size(), 1u);
    // The whole style is compared, so a bit too many fails as well. ES_LEFT is zero and stands
    // here only to be read.
    EXPECT_EQ(t->items[0].style,
              static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_LEFT));
    EXPECT_EQ(t->items[0].cls.ordinal, kEdit);
}

// The phone book entry: two edits, typed into and read back when OK ends it.
std::string g_entryName, g_entryPhone;
INT_PTR CALLBACK PhoneEntry(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // 1003 is the name and 1004 the phone number, as they are read back below.
        for (int id : {1003, 1004}) {
            HWND edit = GetDlgItem(hwnd, id);
            char cls[16] = {};
            GetClassNameA(edit, cls, sizeof cls);
            EXPECT_STREQ(cls, "EDIT");
            constexpr DWORD kWanted = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
            EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(edit, GWL_STYLE)) & kWanted, kWanted);
            EXPECT_NE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
        }
        return TRUE;
    }
    // The edits send their own notifications as WM_COMMAND too, so only the two ending ids are let
    // through. Both texts are read before EndDialog, and for Cancel as well, which the modeless
    // test relies on.
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        char text[64] = {};
        GetDlgItemTextA(hwnd, 1003, text, sizeof text);
        g_entryName = text;
        GetDlgItemTextA(hwnd, 1004, text, sizeof text);
        g_entryPhone = text;
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

TEST_F(LauncherTemplateTest, ThePhoneEntryTemplateOpensWithTwoWorkingEdits) {
    ASSERT_NO_FATAL_FAILURE(compileLauncherResources());
    // Coming back with Shift+Tab selects the whole name, so End is needed to drop the selection
    // and go behind the last letter. Without it the exclamation mark would replace the name
    // instead of giving "Ada Lovelace!".
    vorn::test::HeadlessSession run(
        "type Ada Lovelace\nkey Tab\ntype 555 0199\nkey Shift+Tab\nkey End\ntype !\n"
        "key Return\n");
    g_entryName.clear();
    g_entryPhone.clear();
    EXPECT_EQ(DialogBoxParamA(kInstance, MAKEINTRESOURCEA(106), nullptr, PhoneEntry, 0), IDOK);
    EXPECT_EQ(g_entryName, "Ada Lovelace!");
    EXPECT_EQ(g_entryPhone, "555 0199");
    auto events = run.events("dialog");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].num("id"), 106);
    EXPECT_EQ(events[0].str("title"), "Phone Book Entry");
    EXPECT_TRUE(run.events("script-error").empty());
}

TEST_F(LauncherTemplateTest, ThePhoneEntryTemplateRunsModelessToo) {
    ASSERT_NO_FATAL_FAILURE(compileLauncherResources());
    vorn::test::HeadlessSession run("type Grace\nkey Tab\ntype 42\nkey Escape\n");
    g_entryName.clear();
    g_entryPhone.clear();
    HWND dialog = CreateDialogParamA(kInstance, MAKEINTRESOURCEA(106), nullptr, PhoneEntry, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    MSG msg;
    // Escape only ends the dialog by hiding it, so the loop runs on until GetMessageA returns 0 at
    // the end of the script. The window is still there afterwards and the caller destroys it.
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        // A message the dialog has taken is finished with; translating and dispatching it as well
        // would deliver it twice.
        if (!IsDialogMessageA(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    EXPECT_EQ(g_entryName, "Grace");
    EXPECT_EQ(g_entryPhone, "42");
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(run.events("dialog").empty());
    DestroyWindow(dialog);
}

// Push-like automatic radio buttons in two groups, the second after a push button that starts a
// group of its own.
std::vector<int> g_checked;
const int kRadioIds[] = {1008, 1012, 1015, 2001, 2002};
// Checks the first button of each group at the start. Clicks on the radio buttons arrive as
// commands too and are left alone; the state of all five is read only when OK ends the dialog.
INT_PTR CALLBACK Radios(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SendDlgItemMessageA(hwnd, 1008, BM_SETCHECK, BST_CHECKED, 0);
        SendDlgItemMessageA(hwnd, 2001, BM_SETCHECK, BST_CHECKED, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        g_checked.clear();
        for (int id : kRadioIds) {
            if (SendDlgItemMessageA(hwnd, id, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                g_checked.push_back(id);
            }
        }
        EndDialog(hwnd, IDOK);
        return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK CheckHelpers(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        // The range goes by id, so 1008 to 1015 covers 1012 too and leaves 2001 and 2002 out.
        EXPECT_TRUE(CheckRadioButton(hwnd, 1008, 1015, 1015));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, 1008), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, 1015), static_cast<UINT>(BST_CHECKED));
        EXPECT_TRUE(CheckDlgButton(hwnd, 2002, BST_CHECKED));
        EXPECT_FALSE(CheckDlgButton(hwnd, 999, BST_CHECKED));
        // A button that does not exist makes the call fail before anything is cleared, as 1015 is
        // still checked on the next line.
        EXPECT_FALSE(CheckRadioButton(hwnd, 1008, 1015, 999));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, 1015), static_cast<UINT>(BST_CHECKED));
        return TRUE;
    }
    // Only OK is passed on to Radios for the reading. Its handling of WM_INITDIALOG would check
    // 1008 and 2001 and so spoil the expected 1015 and 2002.
    return msg == WM_COMMAND && LOWORD(wParam) == IDOK ? Radios(hwnd, msg, wParam, lParam) : FALSE;
}

TEST(DialogRadioTest, ClickingOneChecksItAndUnchecksTheOthersOfItsGroupOnly) {
    struct Case {
        std::string script;
        std::vector<int> checked;
    };
    constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
    TemplateLayout t;
    t.title = "Radios";
    // A group runs from one WS_GROUP to the next in the order of this list. OK has the style so
    // that it ends the group of three, and A so that it does not join OK.
    t.items = {
        {kRadio | WS_GROUP | WS_TABSTOP, 7, 7, 60, 12, 1008, kButton, "One"},
        {kRadio, 7, 20, 60, 12, 1012, kButton, "Two"},
        {kRadio, 7, 33, 60, 12, 1015, kButton, "Three"},
        {kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 40, 40, 14, IDOK, kButton, "OK"},
        {kRadio | WS_GROUP, 80, 7, 60, 12, 2001, kButton, "A"},
        {kRadio, 80, 20, 60, 12, 2002, kButton, "B"}};
    // Each run starts with 1008 and 2001 checked. A click on 1012 clears 1008 and leaves 2001 as
    // it is; in the last case, a click on the button already checked does not clear it.
    for (const Case& c :
         {Case{"key Return\n", {1008, 2001}},
          Case{"clickwin Radios 1012\nkey Return\n", {1012, 2001}},
          Case{"clickwin Radios 1012\nclickwin Radios 1015\nkey Return\n", {1015, 2001}},
          Case{"clickwin Radios 2002\nkey Return\n", {1008, 2002}},
          Case{"clickwin Radios 1008\nkey Return\n", {1008, 2001}}}) {
        SCOPED_TRACE(c.script);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        g_checked.clear();
        EXPECT_EQ(runLayout(t, nullptr, Radios), IDOK);
        EXPECT_EQ(g_checked, c.checked);
    }
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("key Return\n");
    g_checked.clear();
    EXPECT_EQ(runLayout(t, nullptr, CheckHelpers), IDOK);
    EXPECT_EQ(g_checked, (std::vector<int>{1015, 2002}));
}

TEST(DialogRadioTest, OnlyRadioButtonsKeepACheck) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    HWND push = CreateWindowExA(0, "BUTTON", "Push", WS_POPUP | BS_PUSHBUTTON, 0, 0, 40, 20,
                                nullptr, nullptr, nullptr, nullptr);
    HWND radio = CreateWindowExA(0, "BUTTON", "Radio", WS_POPUP | BS_AUTORADIOBUTTON | BS_PUSHLIKE,
                                 0, 0, 40, 20, nullptr, nullptr, nullptr, nullptr);
    // The same message goes to both buttons; the push button is to ignore it, the radio button to
    // keep it.
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The state holds other flags beside the check, so it is masked before the comparison.
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0) & BST_CHECKED, BST_CHECKED);
    SendMessageA(radio, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    DestroyWindow(push);
    DestroyWindow(radio);
}

// The dialog manager's keyboard: a form of two edits, a label and two buttons.
namespace keys {

constexpr int kName = 300, kPhone = 301;

// The order of the items is the Tab order: name, phone, OK, Cancel. The label stands between the
// two edits in the list and is no tab stop, so it has to be stepped over on the way to the phone.
TemplateLayout form() {
    TemplateLayout t;
    t.title = "Form";
    t.cx = 200;
    t.cy = 80;
    t.items = {
        {kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 150, 12, kName, kEdit, ""},
        {kChild | SS_LEFT, 7, 7, 30, 10, 200, kStatic, "Name:"},
        {kChild | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 40, 23, 150, 12, kPhone, kEdit, ""},
        {kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 60, 40, 14, IDOK, kButton, "OK"},
        {kChild | WS_TABSTOP, 150, 60, 40, 14, IDCANCEL, kButton, "Cancel"}};
    return t;
}

// What the form's procedure saw when a command ended it.
struct Ended {
    int command = 0;
    int focusId = 0;  // the control with the focus at the command
    std::string name, phone;
    std::pair<DWORD, DWORD> phoneSelection{};
};
Ended g_ended;
// An input to Form, which puts it into both edits. It outlives each test, so a test that uses Form
// sets or clears it first.
std::string g_initialText;

// Gives an empty string for an empty control and cuts longer texts at 127 characters, the buffer
// less its closing zero.
std::string itemText(HWND dialog, int id) {
    char buffer[128] = {};
    GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
    return buffer;
}

INT_PTR CALLBACK Form(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // The texts go in before the TRUE that lets the dialog focus the first edit, so the
        // selection made with that focus covers the text set here.
        SetDlgItemTextA(hwnd, kName, g_initialText.c_str());
        SetDlgItemTextA(hwnd, kPhone, g_initialText.c_str());
        return TRUE;
    }
    // Change and focus notifications of the edits come as WM_COMMAND with ids 300 and 301, and
    // this test keeps them from ending the form.
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        // Everything is noted before EndDialog, while the focus, the texts and the selection are
        // still as the keys left them.
        g_ended.command = LOWORD(wParam);
        g_ended.focusId = GetFocus() != nullptr ? GetDlgCtrlID(GetFocus()) : 0;
        g_ended.name = itemText(hwnd, kName);
        g_ended.phone = itemText(hwnd, kPhone);
        DWORD start = 0, end = 0;
        SendDlgItemMessageA(hwnd, kPhone, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        g_ended.phoneSelection = {start, end};
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

struct KeyCase {
    const char* name;
    std::string script;
    int command, focusId;
    std::string nameText, phoneText;
};

class DialogKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(DialogKeyTest, TabShiftTabEnterAndEscape) {
    const KeyCase& c = GetParam();
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(c.script);
    g_ended = Ended{};
    g_initialText.clear();
    EXPECT_EQ(runLayout(form(), nullptr, Form), c.command);
    EXPECT_EQ(g_ended.command, c.command);
    EXPECT_EQ(g_ended.focusId, c.focusId);
    EXPECT_EQ(g_ended.name, c.nameText);
    EXPECT_EQ(g_ended.phone, c.phoneText);
    EXPECT_TRUE(session.events("script-error").empty());
}

// Three Tabs from the name edit reach Cancel, and one Shift+Tab goes round to it directly. Enter
// on a button presses that button, but in an edit it presses OK and leaves the focus where it was,
// so those cases expect OK with the id of an edit. After "ac", Left puts the caret between the
// letters and b makes "abc". In the paste, the UTF-8 bytes C3 A9 and E2 82 AC become E9 and 80,
// one byte each in the ANSI code page.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeyTest,
    ::testing::Values(
        KeyCase{"EnterInAnEditPressesTheDefault", "key Return\n", IDOK, kName, "", ""},
        KeyCase{"TabSkipsTheLabel", "key Tab\nkey Return\n", IDOK, kPhone, "", ""},
        KeyCase{"TabToAButtonThenEnterPressesIt", "key Tab\nkey Tab\nkey Tab\nkey Return\n",
                IDCANCEL, IDCANCEL, "", ""},
        KeyCase{"ShiftTabGoesBackRound", "key Shift+Tab\nkey Return\n", IDCANCEL, IDCANCEL, "", ""},
        KeyCase{"TabThenShiftTabComesBack", "key Tab\nkey Shift+Tab\nkey Return\n", IDOK, kName, "",
                ""},
        KeyCase{"TypingGoesToTheFocusedEdit", "type Ann Lee\nkey Tab\ntype 0123 45\nkey Return\n",
                IDOK, kPhone, "Ann Lee", "0123 45"},
        KeyCase{"ArrowsStayInTheEdit", "type ac\nkey Left\ntype b\nkey Return\n", IDOK, kName,
                "abc", ""},
        KeyCase{"EscapeIsCancel", "type x\nkey Escape\n", IDCANCEL, kName, "x", ""},
        KeyCase{"AClickFocusesAnEdit", "clickwin Form 301\ntype 9\nkey Return\n", IDOK, kPhone, "",
                "9"},
        // Another program's text, UTF-8, pasted as the ANSI code page has it.
        KeyCase{
            "ControlVPastesWhatAnotherProgramCopied",
            "clipboard C:\\Tools\\caf\xc3\xa9 \xe2\x82\xac\nkey Tab\nkey Control+V\nkey Return\n",
            IDOK, kPhone, "", "C:\\Tools\\caf\xe9 \x80"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(DialogKeySelectTest, TabIntoAnEditSelectsAllOfItsText) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("key Tab\nkey Return\n");
    g_ended = Ended{};
    g_initialText = "555-1234";
    EXPECT_EQ(runLayout(form(), nullptr, Form), IDOK);
    EXPECT_EQ(g_ended.focusId, kPhone);
    // From 0 to 8, the full length of "555-1234".
    EXPECT_EQ(g_ended.phoneSelection, (std::pair<DWORD, DWORD>{0, 8}));
    // Typing replaces the selected text.
    vorn::test::HeadlessSession typing("type Bo\nkey Return\n");
    g_ended = Ended{};
    EXPECT_EQ(runLayout(form(), nullptr, Form), IDOK);
    EXPECT_EQ(g_ended.name, "Bo") << "the first edit was focused with all of it selected";
    // The global would otherwise carry the number into later tests.
    g_initialText.clear();
}

TEST(DialogKeySelectTest, ABorderedControlIsASunkenField) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    struct Probe {
        static INT_PTR CALLBACK proc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
            if (msg != WM_INITDIALOG) return FALSE;
            HWND edit = GetDlgItem(hwnd, kName);
            // The border asked for in the template is gone from the style of the window, and the
            // sunken edge stands in its place among the extended styles.
            EXPECT_EQ(GetWindowLongA(edit, GWL_STYLE) & WS_BORDER, 0);
            EXPECT_NE(GetWindowLongA(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
            EndDialog(hwnd, 1);
            return TRUE;
        }
    };
    EXPECT_EQ(runLayout(form(), nullptr, Probe::proc), 1);
}

// Automatic radio buttons in a group, then OK in a group of its own.
std::vector<int> g_radios;
int g_radioFocus = 0;
constexpr int kRadios[] = {400, 401, 402};

INT_PTR CALLBACK RadioGroup(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        // Checks Two but leaves the focus to the dialog, which gives it to One, so the arrow keys
        // start from a button that is not the checked one.
        CheckRadioButton(hwnd, 400, 402, 401);
        return TRUE;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) {
        g_radios.clear();
        for (int id : kRadios) {
            if (IsDlgButtonChecked(hwnd, id) == BST_CHECKED) g_radios.push_back(id);
        }
        // Enter presses the default OK without moving the focus, so this is still the control the
        // last arrow or Tab reached.
        g_radioFocus = GetDlgCtrlID(GetFocus());
        EndDialog(hwnd, IDOK);
        return TRUE;
    }
    return FALSE;
}

TEST(DialogArrowTest, ArrowsMoveWithinTheGroupAndCheckTheRadioButtonTheyReach) {
    constexpr DWORD kRadio = kChild | BS_AUTORADIOBUTTON;
    TemplateLayout t;
    t.title = "Group";
    t.items = {
        {kRadio | WS_GROUP | WS_TABSTOP, 7, 7, 60, 12, 400, kButton, "One"},
        {kRadio, 7, 20, 60, 12, 401, kButton, "Two"},
        {kRadio | WS_DISABLED, 7, 33, 60, 12, 402, kButton, "Three"},
        {kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 40, 40, 14, IDOK, kButton, "OK"}};
    struct Case {
        std::string script;
        int checked, focus;
    };
    // The focus starts on the first tab stop, One, while Two is checked.
    for (const Case& c : {Case{"key Return\n", 401, 400}, Case{"key Down\nkey Return\n", 401, 401},
                          Case{"key Down\nkey Down\nkey Return\n", 400, 400},
                          Case{"key Up\nkey Return\n", 401, 401},
                          Case{"key Right\nkey Left\nkey Return\n", 400, 400},
                          Case{"key Tab\nkey Right\nkey Return\n", 401, IDOK},
                          Case{"key Tab\nkey Tab\nkey Return\n", 401, 401}}) {
        SCOPED_TRACE(c.script);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(c.script);
        g_radios.clear();
        EXPECT_EQ(runLayout(t, nullptr, RadioGroup), IDOK);
        EXPECT_EQ(g_radios, std::vector<int>{c.checked}) << "the disabled one is passed over";
        EXPECT_EQ(g_radioFocus, c.focus);
    }
}

TEST(DialogOrderTest, NextTabAndGroupItems) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    struct Probe {
        static INT_PTR CALLBACK proc(HWND hwnd, UINT msg, WPARAM, LPARAM) {
            if (msg != WM_INITDIALOG) return FALSE;
            HWND name = GetDlgItem(hwnd, kName), label = GetDlgItem(hwnd, 200);
            HWND phone = GetDlgItem(hwnd, kPhone), ok = GetDlgItem(hwnd, IDOK);
            HWND cancel = GetDlgItem(hwnd, IDCANCEL);
            // With no control to start from, the search gives the first tab stop, or going
            // backwards the last.
            EXPECT_EQ(GetNextDlgTabItem(hwnd, nullptr, FALSE), name);
            EXPECT_EQ(GetNextDlgTabItem(hwnd, nullptr, TRUE), cancel);
            EXPECT_EQ(GetNextDlgTabItem(hwnd, name, FALSE), phone);
            // The starting point need not be a tab stop itself; the search goes on from its place
            // in the list.
            EXPECT_EQ(GetNextDlgTabItem(hwnd, label, FALSE), phone);
            EXPECT_EQ(GetNextDlgTabItem(hwnd, cancel, FALSE), name);
            EXPECT_EQ(GetNextDlgTabItem(hwnd, name, TRUE), cancel);
            // With the phone disabled and OK hidden, Cancel is all that is left after the name.
            // The group checks below run in the same state, which is why the label is followed by
            // Cancel.
            EnableWindow(phone, FALSE);
            ShowWindow(ok, SW_HIDE);
            EXPECT_EQ(GetNextDlgTabItem(hwnd, name, FALSE), cancel)
                << "disabled and hidden controls are passed over";
            // No control has WS_GROUP: the dialog is one group, every control in it.
            EXPECT_EQ(GetNextDlgGroupItem(hwnd, name, FALSE), label);
            EXPECT_EQ(GetNextDlgGroupItem(hwnd, label, FALSE), cancel);
            EXPECT_EQ(GetNextDlgGroupItem(hwnd, name, TRUE), cancel);
            EnableWindow(phone, TRUE);
            ShowWindow(ok, SW_SHOW);
            EndDialog(hwnd, 1);
            return TRUE;
        }
    };
    EXPECT_EQ(runLayout(form(), nullptr, Probe::proc), 1);
}

// A control of the program's own, focused alone in its group beside a default OK button: it
// answers WM_GETDLGCODE as told and notes the keys and characters it is given.
UINT g_probeCode = 0;
std::vector<std::pair<UINT, WPARAM>> g_probeGot;
std::vector<int> g_probeCommands;

// Gives the same answer for every key it is asked about, and notes only key-down and character
// messages. Returning 0 for those keeps DefWindowProcA from doing anything more with them.
LRESULT CALLBACK KeyProbe_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_GETDLGCODE: return g_probeCode;
        case WM_KEYDOWN:
        case WM_CHAR: g_probeGot.push_back({msg, wParam}); return 0;
        default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

INT_PTR CALLBACK ProbeDialog(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = KeyProbe_Proc;
        wc.lpszClassName = "KeyProbe";
        RegisterClassA(&wc);
        // Made by hand after the template's controls, so it stands behind OK, and a Tab goes round
        // from it to OK. Its own WS_GROUP keeps the Left key from moving to OK when the dialog
        // takes that key. For a child window the menu argument is the control's id.
        HWND probe =
            CreateWindowExA(0, "KeyProbe", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 5, 5,
                            50, 14, hwnd, reinterpret_cast<HMENU>(500), nullptr, nullptr);
        SetFocus(probe);
        // FALSE because the focus has been set on the line above; TRUE would let the dialog move
        // it to OK, the first tab stop.
        return FALSE;
    }
    // Never ended by a command: the end of the script ends it.
    if (msg == WM_COMMAND) g_probeCommands.push_back(LOWORD(wParam));
    return msg == WM_COMMAND;
}

TEST(DialogCodeTest, AControlKeepsTheKeysItAsksFor) {
    using Got = std::vector<std::pair<UINT, WPARAM>>;
    struct Case {
        UINT code;
        Got got;
        std::vector<int> commands;
    };
    // Return and Escape are the dialog's unless the control wants every key; Tab last moves
    // the focus to OK, which the end of the script then presses. The typed x comes as a key of
    // its own (VK_PACKET), which no dialog takes, and its character.
    const std::vector<int> dialogs{IDOK, IDCANCEL, IDOK};
    const std::pair<UINT, WPARAM> typedKey{WM_KEYDOWN, VK_PACKET};
    // Each row is the code, what the probe receives and what the dialog makes of the rest. With 0
    // the probe gets the key-down for the typed x but not its character. Each single flag adds
    // just the one message it asks for. With DLGC_WANTALLKEYS every key and its character arrives,
    // and neither Return nor Escape makes a command. Where the probe keeps Tab the focus never
    // leaves it, yet the end of the script still gives the last IDOK.
    const Case cases[] = {
        {0, {typedKey}, dialogs},
        {DLGC_WANTCHARS, {typedKey, {WM_CHAR, 'x'}}, dialogs},
        {DLGC_WANTARROWS, {typedKey, {WM_KEYDOWN, VK_LEFT}}, dialogs},
        {DLGC_WANTTAB, {typedKey, {WM_KEYDOWN, VK_TAB}}, {IDOK, IDCANCEL, IDOK}},
        {DLGC_WANTALLKEYS,
         {typedKey,
          {WM_CHAR, 'x'},
          {WM_KEYDOWN, VK_LEFT},
          {WM_KEYDOWN, VK_RETURN},
          {WM_CHAR, '\r'},
          {WM_KEYDOWN, VK_ESCAPE},
          {WM_CHAR, 27},
          {WM_KEYDOWN, VK_TAB},
          {WM_CHAR, '\t'}},
         {IDOK}},
    };
    TemplateLayout t;
    t.title = "Probe";
    t.items = {
        {kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 40, 40, 14, IDOK, kButton, "OK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session("type x\nkey Left\nkey Return\nkey Escape\nkey Tab\n");
        g_probeCode = c.code;
        g_probeGot.clear();
        g_probeCommands.clear();
        // The dialog never calls EndDialog, and 0 is what it returns when the script has run out.
        EXPECT_EQ(runLayout(t, nullptr, ProbeDialog), 0);
        EXPECT_EQ(g_probeGot, c.got);
        EXPECT_EQ(g_probeCommands, c.commands);
    }
}

// A dialog procedure answers WM_CTLCOLOREDIT with its brush itself, as with the other colours.
HBRUSH g_editBrush = nullptr;
COLORREF g_editPaper = 0;
// Answers WM_CTLCOLOREDIT with the brush as its direct return value and not through the
// DWLP_MSGRESULT slot that AnswerThroughMsgResult uses.
INT_PTR CALLBACK ColouredEdit(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    switch (msg) {
        // Posted, so that the pixel is read once the dialog is up and not in the middle of its
        // initialisation.
        case WM_INITDIALOG: PostMessageA(hwnd, WM_USER + 1, 0, 0); return TRUE;
        case WM_CTLCOLOREDIT: return reinterpret_cast<INT_PTR>(g_editBrush);
        case WM_USER + 1:
            // Has the waiting paint done now; otherwise the pixel might be read before the edit
            // was drawn with the brush.
            UpdateWindow(hwnd);
            // The edit is empty and the point lies well inside it, so it shows the background and
            // neither text nor border.
            g_editPaper = vorn::test::pixelAt(GetDlgItem(hwnd, kName), 60, 5);
            EndDialog(hwnd, 1);
            return TRUE;
        default: return FALSE;
    }
}

TEST(DialogCodeTest, TheDialogProcedureColoursItsEdits) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    g_editBrush = CreateSolidBrush(RGB(0, 120, 0));
    EXPECT_EQ(runLayout(form(), nullptr, ColouredEdit), 1);
    EXPECT_EQ(g_editPaper, RGB(0, 120, 0));
    // The brush stays the test's own, and it is deleted only after the dialog that paints with it
    // has gone.
    DeleteObject(g_editBrush);
}

// Modeless: the caller's loop hands the messages to IsDialogMessageA.
HWND createLayout(const TemplateLayout& layout, HWND owner, DLGPROC proc, LPARAM param) {
    std::vector<BYTE> bytes = TemplateWriter().write(layout);
    // Local, and freed when this function returns, while the dialog lives on. Whatever the dialog
    // needs from the template has to be taken during the call.
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return CreateDialogIndirectParamA(kInstance, reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()),
                                      owner, proc, param);
}

LPARAM g_modelessParam = 0;
int g_modelessEnds = 0;
// Adds the creation parameter and a count of the endings to what Form notes. Form still makes the
// EndDialog call, which for a modeless dialog hides the window and does not destroy it.
INT_PTR CALLBACK Modeless(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) g_modelessParam = lParam;
    if (msg == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        ++g_modelessEnds;
    }
    return Form(hwnd, msg, wParam, lParam);
}

// The caller's loop, until the script runs out; messages that are not the dialog's are
// counted as the caller's own.
int runModeless(HWND dialog) {
    int others = 0;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        // The window is checked first, as the dialog may be destroyed while messages are still
        // coming. What the dialog takes is neither counted nor dispatched again.
        if (IsWindow(dialog) && IsDialogMessageA(dialog, &msg)) continue;
        ++others;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return others;
}

TEST(ModelessDialogTest, CreatedShownAndDrivenByTheCallersLoop) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("type Bob\nkey Tab\ntype 42\nkey Return\n");
    g_ended = Ended{};
    g_initialText.clear();
    g_modelessEnds = 0;
    TemplateLayout t = form();
    // With this style the dialog is shown and its first edit focused by the time the create call
    // returns, so no ShowWindow is needed before the loop.
    t.style |= WS_VISIBLE;
    HWND owner = makeOwner();
    HWND dialog = createLayout(t, owner, Modeless, 99);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(g_modelessParam, 99);
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(IsWindowEnabled(owner)) << "a modeless dialog leaves its owner enabled";
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName));
    EXPECT_TRUE(session.events("dialog").empty()) << "no modal loop opened";

    runModeless(dialog);
    EXPECT_EQ(g_modelessEnds, 1);
    EXPECT_EQ(g_ended.command, IDOK);
    EXPECT_EQ(g_ended.name, "Bob");
    EXPECT_EQ(g_ended.phone, "42");
    EXPECT_TRUE(IsWindow(dialog)) << "EndDialog only hides a modeless dialog";
    EXPECT_FALSE(IsWindowVisible(dialog));
    EXPECT_TRUE(DestroyWindow(dialog));
    EXPECT_FALSE(IsWindow(dialog));
}

TEST(ModelessDialogTest, MessagesOfOtherWindowsAreLeftToTheCaller) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("key Escape\n");
    g_ended = Ended{};
    g_modelessEnds = 0;
    HWND owner = makeOwner();
    HWND dialog = createLayout(form(), owner, Modeless, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(IsWindowVisible(dialog)) << "without WS_VISIBLE it waits to be shown";
    ShowWindow(dialog, SW_SHOW);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kName)) << "activation gives the first edit the focus";
    // Addressed to the owner and not to the dialog or a control in it, so the dialog has to refuse
    // it, and so does a call with no dialog.
    MSG foreign{owner, WM_USER + 7, 0, 0, 0, POINT{0, 0}};
    EXPECT_FALSE(IsDialogMessageA(dialog, &foreign));
    EXPECT_FALSE(IsDialogMessageA(nullptr, &foreign));
    PostMessageA(owner, WM_USER + 7, 0, 0);
    // The message posted to the owner is the one that must be counted; the loop may see others
    // that are not the dialog's, so the check is for at least one.
    EXPECT_GE(runModeless(dialog), 1);
    EXPECT_EQ(g_ended.command, IDCANCEL);
    EXPECT_EQ(g_modelessEnds, 1);
    DestroyWindow(dialog);
}

TEST(ModelessDialogTest, ABrokenTemplateOrAMissingResourceMakesNoDialog) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    std::vector<BYTE> bytes = TemplateWriter().write(form());
    // Turns the 0xFFFF in the second word into 0xFF00 and leaves the version, the other half of
    // the header from the one the modal test spoils.
    bytes[2] = 0;  // not the extended layout's signature
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    // A modeless dialog that cannot be made gives a null handle, where the modal call gives -1.
    EXPECT_EQ(CreateDialogIndirectParamA(
                  kInstance, reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()), nullptr, Form, 0),
              nullptr);
    EXPECT_EQ(CreateDialogParamA(kInstance, MAKEINTRESOURCEA(4321), nullptr, Form, 0), nullptr);
}

// GetDlgItemInt and SetDlgItemInt.
struct IntCase {
    const char* text;
    BOOL isSigned;
    UINT value;
    BOOL translated;
};
std::vector<std::pair<UINT, BOOL>> g_read;
std::vector<std::string> g_written;
// Blanks around the number are allowed, but anything else beside the digits fails the whole text:
// "12abc" is not 12. A minus counts only in a signed read. A failed read gives 0 with the flag
// FALSE, so the flag alone tells it from a real zero. The signed limits are 2147483647 and
// -2147483648, which comes back as the bits 0x80000000; one step beyond either limit fails, as
// does 4294967296 in an unsigned read.
const IntCase kIntCases[] = {
    {"42", FALSE, 42, TRUE},         {"  7", FALSE, 7, TRUE},
    {" 8 ", TRUE, 8, TRUE},          {"-5", TRUE, static_cast<UINT>(-5), TRUE},
    {"-5", FALSE, 0, FALSE},         {"12abc", FALSE, 0, FALSE},
    {"1 2", FALSE, 0, FALSE},        {"", FALSE, 0, FALSE},
    {"-", TRUE, 0, FALSE},           {"2147483647", TRUE, 2147483647u, TRUE},
    {"2147483648", TRUE, 0, FALSE},  {"-2147483648", TRUE, 0x80000000u, TRUE},
    {"-2147483649", TRUE, 0, FALSE}, {"4294967295", FALSE, 4294967295u, TRUE},
    {"4294967296", FALSE, 0, FALSE}, {"99999999999999999999", FALSE, 0, FALSE},
};

INT_PTR CALLBACK Numbers(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    g_read.clear();
    g_written.clear();
    for (const IntCase& c : kIntCases) {
        SetDlgItemTextA(hwnd, kName, c.text);
        // Neither TRUE nor FALSE, so a call that left the flag unwritten would show up in the
        // comparison.
        BOOL translated = 77;
        UINT value = GetDlgItemInt(hwnd, kName, &translated, c.isSigned);
        g_read.push_back({value, translated});
    }
    BOOL translated = 77;
    // The values in a braced list are evaluated from left to right, so the flag is read after the
    // call has written it. In a plain function call the order would not be fixed.
    g_read.push_back({GetDlgItemInt(hwnd, 999, &translated, FALSE), translated});
    // The edit still holds the last text of the table, twenty nines. The flag is optional, and a
    // failed read without it gives plain 0.
    EXPECT_EQ(GetDlgItemInt(hwnd, kName, nullptr, FALSE), 0u) << "the last text was no number";
    // The same bits are written in two ways depending on the flag: as signed the first value is
    // "-12", as unsigned it would be "4294967284".
    for (auto [value, isSigned] :
         {std::pair<UINT, BOOL>{static_cast<UINT>(-12), TRUE},
          std::pair<UINT, BOOL>{4294967295u, FALSE}, std::pair<UINT, BOOL>{0, TRUE}}) {
        EXPECT_TRUE(SetDlgItemInt(hwnd, kPhone, value, isSigned));
        g_written.push_back(itemText(hwnd, kPhone));
    }
    EXPECT_FALSE(SetDlgItemInt(hwnd, 999, 1, FALSE));
    EndDialog(hwnd, 1);
    return TRUE;
}

TEST(DialogNumberTest, ItemIntegersAreReadAndWrittenAsDecimalText) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    EXPECT_EQ(runLayout(form(), nullptr, Numbers), 1);
    // One result for each row of the table and one more for the control that does not exist, which
    // is checked on its own below.
    ASSERT_EQ(g_read.size(), std::size(kIntCases) + 1);
    for (std::size_t i = 0; i < std::size(kIntCases); ++i) {
        SCOPED_TRACE(kIntCases[i].text);
        EXPECT_EQ(g_read[i].first, kIntCases[i].value);
        EXPECT_EQ(g_read[i].second, kIntCases[i].translated);
    }
    EXPECT_EQ(g_read.back(), (std::pair<UINT, BOOL>{0, FALSE})) << "no such item";
    EXPECT_EQ(g_written, (std::vector<std::string>{"-12", "4294967295", "0"}));
}

// & mnemonics: a dialog with a labelled edit, a check box, radio buttons under a group box,
// push buttons (one disabled, one hidden, two sharing a letter, one with && in its text) and
// an SS_NOPREFIX static before a second edit. The name edit starts with the focus and "Old" in
// it, all selected; Right is checked.
namespace mnemonics {

constexpr int kWrap = 401, kLeft = 402, kRight = 403, kSave = 404, kChips = 405, kDelete = 406,
              kDrop = 407, kOpen = 408, kOther = 409, kKill = 410, kQuit = 412;

// The order of the items matters as much as their letters: a label passes its mnemonic on to the
// edit behind it, and the group box to the radio buttons behind it. Without SS_NOPREFIX on the
// Help label, Alt+H would go to the second edit. Delete stands before Drop with the same letter
// and is disabled, so that it has to be passed over. Kill is hidden because its style leaves out
// the WS_VISIBLE that kStop brings.
TemplateLayout mnemonicDialog() {
    constexpr DWORD kStop = kChild | WS_TABSTOP;
    TemplateLayout t;
    t.title = "Mnemonics";
    t.cx = 260;
    t.cy = 140;
    t.items = {{kChild | SS_LEFT, 7, 7, 30, 10, 200, kStatic, "&Name:"},
               {kStop | WS_BORDER | ES_AUTOHSCROLL, 40, 7, 100, 12, kName, kEdit, ""},
               {kStop | WS_GROUP | BS_AUTOCHECKBOX, 150, 7, 50, 12, kWrap, kButton, "&Wrap"},
               {kChild | WS_GROUP | BS_GROUPBOX, 7, 22, 100, 30, 411, kButton, "&Edge"},
               {kStop | WS_GROUP | BS_AUTORADIOBUTTON, 12, 32, 40, 12, kLeft, kButton, "&Left"},
               {kChild | BS_AUTORADIOBUTTON, 55, 32, 40, 12, kRight, kButton, "&Right"},
               {kStop | WS_GROUP, 120, 22, 40, 14, kSave, kButton, "&Save"},
               {kStop, 165, 22, 60, 14, kChips, kButton, "Fish && &Chips"},
               {kStop, 120, 40, 40, 14, kQuit, kButton, "&&Quit"},
               {kChild | SS_LEFT | SS_NOPREFIX, 7, 60, 30, 10, 201, kStatic, "&Help"},
               {kStop | WS_BORDER | ES_AUTOHSCROLL, 40, 60, 100, 12, kPhone, kEdit, ""},
               {kStop | WS_DISABLED, 7, 80, 40, 14, kDelete, kButton, "&Delete"},
               {kStop, 50, 80, 40, 14, kDrop, kButton, "&Drop"},
               {WS_CHILD | WS_TABSTOP, 95, 80, 40, 14, kKill, kButton, "&Kill"},
               {kStop, 140, 80, 40, 14, kOpen, kButton, "&Open"},
               {kStop, 185, 80, 40, 14, kOther, kButton, "&Other"},
               {kStop | BS_DEFPUSHBUTTON, 150, 120, 40, 14, IDOK, kButton, "&Go"},
               {kStop, 200, 120, 40, 14, IDCANCEL, kButton, "Cancel"}};
    return t;
}

// What the dialog saw: every click, and when OK or Cancel ended it, the focus, the checked
// buttons and the name edit.
struct Outcome {
    std::vector<int> clicks;
    int focusId = 0;
    std::vector<int> checked;
    std::string name;
    std::pair<DWORD, DWORD> nameSelection{};
};
Outcome g_outcome;

INT_PTR CALLBACK MnemonicProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        SetDlgItemTextA(hwnd, kName, "Old");
        CheckDlgButton(hwnd, kRight, BST_CHECKED);
        return TRUE;
    }
    // A click has the notification code 0. The change and focus notifications of the edits have
    // others and are kept out of the list of clicks.
    if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return FALSE;
    int id = LOWORD(wParam);
    // Every click is noted, those of OK and Cancel too, so the list also shows what ended the
    // dialog.
    g_outcome.clicks.push_back(id);
    if (id == IDOK || id == IDCANCEL) {
        g_outcome.focusId = GetFocus() != nullptr ? GetDlgCtrlID(GetFocus()) : 0;
        for (int check : {kWrap, kLeft, kRight}) {
            if (IsDlgButtonChecked(hwnd, check) == BST_CHECKED) g_outcome.checked.push_back(check);
        }
        g_outcome.name = itemText(hwnd, kName);
        DWORD start = 0, end = 0;
        SendDlgItemMessageA(hwnd, kName, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        g_outcome.nameSelection = {start, end};
        EndDialog(hwnd, id);
    }
    return TRUE;
}

struct MnemonicCase {
    const char* name;
    std::string script;  // Escape follows
    std::vector<int> clicks;
    int focusId;
    // This and the two defaults below describe the dialog as it starts, with Right checked and all
    // three letters of "Old" selected, so a case names only what its keys change.
    std::vector<int> checked = {kRight};
    std::string nameText = "Old";
    std::pair<DWORD, DWORD> nameSelection = {0, 3};
};

class DialogMnemonicTest : public ::testing::TestWithParam<MnemonicCase> {};

TEST_P(DialogMnemonicTest, PicksTheControlOfTheLetter) {
    const MnemonicCase& c = GetParam();
    vorn::test::TempDir dir;
    // The added Escape ends the dialogs that the case's own keys leave open. Where they press Go,
    // the dialog is over before the Escape is reached.
    vorn::test::HeadlessSession session(c.script + "key Escape\n");
    g_outcome = Outcome{};
    INT_PTR result = runLayout(mnemonicDialog(), nullptr, MnemonicProc);
    std::vector<int> clicks = c.clicks;
    // Completes the expected clicks in the same way: Cancel from the added Escape, unless the last
    // click was OK and had ended the dialog.
    if (clicks.empty() || clicks.back() != IDOK) clicks.push_back(IDCANCEL);
    EXPECT_EQ(result, clicks.back());
    EXPECT_EQ(g_outcome.clicks, clicks);
    EXPECT_EQ(g_outcome.focusId, c.focusId);
    EXPECT_EQ(g_outcome.checked, c.checked);
    EXPECT_EQ(g_outcome.name, c.nameText);
    EXPECT_EQ(g_outcome.nameSelection, c.nameSelection);
    EXPECT_TRUE(session.events("script-error").empty());
}

// Alt+N from another control selects the name again from 0 to 3, so typing New replaces it and
// leaves the caret at 3. Alt+E makes no click and goes to Right, the checked button, and not to
// Left, the first behind the box. Alt+D passes Delete and presses Drop, while Alt+K finds only the
// hidden Kill and does nothing. In "&&Quit" there is no mnemonic, but in "Fish && &Chips" the C is
// one. Two buttons share O, so it moves the focus from Open to Other and round again without
// pressing either.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogMnemonicTest,
    ::testing::Values(
        MnemonicCase{"AltPressesAPushButton", "key Alt+S\n", {kSave}, kSave},
        MnemonicCase{"AltPressesTheDefaultButton", "key Alt+G\n", {IDOK}, IDOK},
        MnemonicCase{"AltTogglesACheckBox", "key Alt+W\n", {kWrap}, kWrap, {kWrap, kRight}},
        MnemonicCase{"AltTwiceTogglesItBack", "key Alt+W\nkey Alt+W\n", {kWrap, kWrap}, kWrap},
        MnemonicCase{"AltChecksARadioButton", "key Alt+L\n", {kLeft}, kLeft, {kLeft}},
        MnemonicCase{"ALabelFocusesTheEditAfterItWithAllSelected",
                     "key Alt+W\ntype x\nkey Alt+N\n",
                     {kWrap},
                     kName,
                     {kWrap, kRight}},
        MnemonicCase{"TypingThenReplacesTheEditsText",
                     "key Alt+S\nkey Alt+N\ntype New\n",
                     {kSave},
                     kName,
                     {kRight},
                     "New",
                     {3, 3}},
        MnemonicCase{"AGroupBoxFocusesTheCheckedRadioButtonAfterIt", "key Alt+E\n", {}, kRight},
        MnemonicCase{
            "APlainLetterGoesIntoTheFocusedEdit", "type s\n", {}, kName, {kRight}, "s", {1, 1}},
        MnemonicCase{"AltWithAnEditFocusedTypesNothing", "key Alt+Z\n", {}, kName},
        MnemonicCase{"APlainLetterWorksWhenAButtonHasTheFocusCaseAside",
                     "key Alt+W\ntype S\n",
                     {kWrap, kSave},
                     kSave,
                     {kWrap, kRight}},
        MnemonicCase{"APlainLetterWithoutAMnemonicDoesNothing",
                     "key Alt+W\nkey Z\n",
                     {kWrap},
                     kWrap,
                     {kWrap, kRight}},
        MnemonicCase{
            "DisabledAndHiddenControlsArePassedOver", "key Alt+D\nkey Alt+K\n", {kDrop}, kDrop},
        MnemonicCase{"DoubledAmpersandsAreAnAmpersand", "key Alt+Q\nkey Alt+C\n", {kChips}, kChips},
        MnemonicCase{"ANoPrefixStaticHasNoMnemonic", "key Alt+H\n", {}, kName},
        MnemonicCase{"ASharedLetterOnlyFocuses", "key Alt+O\n", {}, kOpen},
        MnemonicCase{"ASharedLetterMovesOnToTheNext", "key Alt+O\nkey Alt+O\n", {}, kOther},
        MnemonicCase{"ASharedLetterComesRound", "key Alt+O\nkey Alt+O\nkey Alt+O\n", {}, kOpen}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace mnemonics

}  // namespace keys

}  // namespace
