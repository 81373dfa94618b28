// Dialog boxes: templates written here in the extended layout, and the launcher's own, opened
// modally and answered by script steps, by the script running out and by the dialog procedure;
// their windows and controls laid out in dialog units of the dialog font.
#include <cstring>
#include <string>
#include <vector>

#include "Art.h"
#include "Harness.h"
#include "Platform/Kernel/Resources.h"
#include "Platform/Win32.h"
#include "ResourceScript.h"

namespace {

const HINSTANCE kInstance = reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x00400000));

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr WORD kButton = 0x0080, kEdit = 0x0081, kStatic = 0x0082;

struct ItemLayout {
    DWORD style;
    int x, y, cx, cy;
    DWORD id;
    WORD atom;
    std::string title;
};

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
    std::vector<BYTE> write(const TemplateLayout& t) {
        bytes_.clear();
        word(1);
        word(0xFFFF);
        dword(0);
        dword(t.exStyle);
        dword(t.style);
        word(static_cast<WORD>(t.items.size()));
        for (int v : {t.x, t.y, t.cx, t.cy}) word(static_cast<WORD>(v));
        word(0);  // no menu
        word(0);  // the dialog class
        text(t.title);
        if (t.style & DS_SETFONT) {
            word(static_cast<WORD>(t.points));
            word(400);
            word(0x0100);  // not italic, DEFAULT_CHARSET
            text(t.face);
        }
        for (const ItemLayout& item : t.items) {
            while (bytes_.size() % 4 != 0) bytes_.push_back(0);
            dword(0);
            dword(0);
            dword(item.style);
            for (int v : {item.x, item.y, item.cx, item.cy}) word(static_cast<WORD>(v));
            dword(item.id);
            word(0xFFFF);
            word(item.atom);
            text(item.title);
            word(0);  // no creation data
        }
        return bytes_;
    }

private:
    void word(WORD v) {
        bytes_.push_back(static_cast<BYTE>(v & 0xFF));
        bytes_.push_back(static_cast<BYTE>(v >> 8));
    }
    void dword(DWORD v) {
        word(static_cast<WORD>(v & 0xFFFF));
        word(static_cast<WORD>(v >> 16));
    }
    void text(const std::string& s) {
        for (char c : s) word(static_cast<BYTE>(c));
        word(0);
    }
    std::vector<BYTE> bytes_;
};

// Runs a dialog from the layout's bytes, kept aligned as a template in memory is.
INT_PTR runLayout(const TemplateLayout& layout, HWND owner, DLGPROC proc, LPARAM param = 0) {
    std::vector<BYTE> bytes = TemplateWriter().write(layout);
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    return DialogBoxIndirectParamA(kInstance, reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()),
                                   owner, proc, param);
}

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
    bool ownerEnabledInside = true;
    HWND owner = nullptr;
    HWND dialog = nullptr;
    HWND initialFocusWparam = nullptr;
    LPARAM param = 0;
    INT_PTR initReturn = TRUE;
    std::vector<int> commands;
};
Seen g_seen;

INT_PTR CALLBACK EndOnCommand(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG:
            g_seen.initialised = true;
            g_seen.dialog = hwnd;
            g_seen.initialFocusWparam = reinterpret_cast<HWND>(wParam);
            g_seen.param = lParam;
            if (g_seen.owner != nullptr) g_seen.ownerEnabledInside = IsWindowEnabled(g_seen.owner);
            return g_seen.initReturn;
        case WM_COMMAND:
            g_seen.commands.push_back(LOWORD(wParam));
            EndDialog(hwnd, LOWORD(wParam));
            return TRUE;
        default: return FALSE;
    }
}

HWND makeOwner() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "DialogOwner";
    RegisterClassA(&wc);
    return CreateWindowExA(0, "DialogOwner", "Owner", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200,
                           nullptr, nullptr, nullptr, nullptr);
}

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
    g_seen = Seen{};
    g_seen.owner = owner;
    g_seen.initReturn = c.initReturn;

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
    EXPECT_EQ(events[0].num("id"), 0);
    EXPECT_EQ(events[1].str("op"), "end");
    EXPECT_EQ(events[1].num("result"), c.expected);
    EXPECT_TRUE(session.events("script-error").empty());
}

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
        struct Probe {
            static INT_PTR CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
                if (msg == WM_COMMAND) {
                    // The focus at the first command tells where initialisation left it.
                    g_seen.commands.push_back(GetFocus() == GetDlgItem(hwnd, IDYES) ? 1 : 0);
                }
                return EndOnCommand(hwnd, msg, wParam, lParam);
            }
        };
        EXPECT_EQ(runLayout(yesNoCancel(), nullptr, Probe::proc), IDCANCEL);
        ASSERT_NE(g_seen.initialFocusWparam, nullptr);
        ASSERT_EQ(g_seen.commands.size(), 2u);
        EXPECT_EQ(g_seen.commands[0], initReturn ? 1 : 0);
    }
}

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
    EXPECT_EQ(FindWindowA(nullptr, "Choose"), nullptr);
    auto events = session.events("dialog");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].num("result"), 1234);
}

int g_timerEnds = 0;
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

INT_PTR CALLBACK CloseIsMinusOne(HWND hwnd, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return TRUE;
    }
    if (msg == WM_COMMAND) {
        EndDialog(hwnd, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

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
    for (const Case& c : {Case{CloseIsMinusOne, IDCANCEL}, Case{CloseHandled, -1}}) {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session;
        EXPECT_EQ(runLayout(yesNoCancel(), nullptr, c.proc), c.expected);
    }
}

// The dialog font's base units, measured here as dialog units are defined.
SIZE baseUnitsOf(const char* face, int points) {
    HFONT font = CreateFontA(-(points * 96 + 36) / 72, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SIZE letters{};
    GetTextExtentPoint32A(hdc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    DeleteObject(font);
    return SIZE{(letters.cx / 26 + 1) / 2, tm.tmHeight};
}

int units(int value, int base, int per) {
    return (value * base + per / 2) / per;
}

RECT g_itemRect{}, g_client{}, g_window{};
DWORD g_exStyle = 0;
std::string g_classes;
HFONT g_font = nullptr;
INT_PTR CALLBACK Measure(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    HWND item = GetDlgItem(hwnd, 300);
    GetWindowRect(item, &g_itemRect);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&g_itemRect, -origin.x, -origin.y);
    GetClientRect(hwnd, &g_client);
    GetWindowRect(hwnd, &g_window);
    g_exStyle = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE));
    g_font = reinterpret_cast<HFONT>(SendMessageA(item, WM_GETFONT, 0, 0));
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
        t.style = WS_POPUP | WS_CAPTION | DS_SETFONT | c.style;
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
        EXPECT_EQ(g_client.right, units(201, base.cx, 4));
        EXPECT_EQ(g_client.bottom, units(80, base.cy, 8));
        EXPECT_EQ(g_exStyle & c.exStyleWanted, c.exStyleWanted);
        EXPECT_NE(g_font, nullptr) << "each control is given the dialog font";
        WNDCLASSA edit{};
        std::string editClass = GetClassInfoA(nullptr, "EDIT", &edit) ? "EDIT" : "STATIC";
        EXPECT_EQ(g_classes, "BUTTON;STATIC;" + editClass + ";#32770");
        if (c.style & DS_CENTER) {
            SIZE screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            EXPECT_EQ(g_window.left, (screen.cx - (g_window.right - g_window.left)) / 2);
            EXPECT_EQ(g_window.top, (screen.cy - (g_window.bottom - g_window.top)) / 2);
        }
    }
}

std::string g_text;
LONG_PTR g_user = 0;
INT_PTR CALLBACK ItemTexts(HWND hwnd, UINT msg, WPARAM, LPARAM) {
    if (msg != WM_INITDIALOG) return FALSE;
    SetWindowLongPtrA(hwnd, DWLP_USER, 0x5150);
    g_user = GetWindowLongPtrA(hwnd, DWLP_USER);
    EXPECT_TRUE(SetDlgItemTextA(hwnd, 100, "Changed"));
    char buffer[32] = {};
    EXPECT_EQ(GetDlgItemTextA(hwnd, 100, buffer, sizeof buffer), 7u);
    g_text = buffer;
    EXPECT_EQ(SendDlgItemMessageA(hwnd, IDNO, WM_GETTEXTLENGTH, 0, 0), 2);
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
    bytes[0] = 0;  // not the extended layout's signature
    std::vector<DWORD> aligned((bytes.size() + 3) / 4);
    std::memcpy(aligned.data(), bytes.data(), bytes.size());
    EXPECT_EQ(DialogBoxIndirectParamA(kInstance, reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()),
                                      nullptr, EndOnCommand, 0),
              -1);
    EXPECT_EQ(DialogBoxParamA(kInstance, MAKEINTRESOURCEA(4321), nullptr, EndOnCommand, 0), -1);
    EXPECT_TRUE(session.events("dialog").empty());
}

// The launcher's own template, from its resource script.
class LauncherTemplateTest : public vorn::test::HeadlessTest {
protected:
    void TearDown() override { vorn::kernel::clearResourcesForTests(); }
    std::vector<vorn::rc::Resource> compiled;
    std::vector<vorn::kernel::ResourceEntry> entries;
};

TEST_F(LauncherTemplateTest, TheShutdownTemplateOpensAndIsAnsweredByAClick) {
    struct Case {
        std::string script;
        int expected;
    };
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
    vorn::rc::Result result =
        vorn::rc::compileFile(VORN_SOURCE_DIR "/Resources/Vornbar.rc", {dir.path().string()});
    ASSERT_FALSE(result.error);
    compiled = result.resources;
    for (const vorn::rc::Resource& r : compiled) {
        entries.push_back({r.type, r.id, r.data.data(), static_cast<DWORD>(r.data.size())});
    }
    vorn::kernel::registerResources(entries.data(), entries.size());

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

// Push-like automatic radio buttons in two groups, the second after a push button that starts a
// group of its own.
std::vector<int> g_checked;
const int kRadioIds[] = {1008, 1012, 1015, 2001, 2002};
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
        EXPECT_TRUE(CheckRadioButton(hwnd, 1008, 1015, 1015));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, 1008), static_cast<UINT>(BST_UNCHECKED));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, 1015), static_cast<UINT>(BST_CHECKED));
        EXPECT_TRUE(CheckDlgButton(hwnd, 2002, BST_CHECKED));
        EXPECT_FALSE(CheckDlgButton(hwnd, 999, BST_CHECKED));
        EXPECT_FALSE(CheckRadioButton(hwnd, 1008, 1015, 999));
        EXPECT_EQ(IsDlgButtonChecked(hwnd, 1015), static_cast<UINT>(BST_CHECKED));
        return TRUE;
    }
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
    t.items = {
        {kRadio | WS_GROUP | WS_TABSTOP, 7, 7, 60, 12, 1008, kButton, "One"},
        {kRadio, 7, 20, 60, 12, 1012, kButton, "Two"},
        {kRadio, 7, 33, 60, 12, 1015, kButton, "Three"},
        {kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 40, 40, 14, IDOK, kButton, "OK"},
        {kRadio | WS_GROUP, 80, 7, 60, 12, 2001, kButton, "A"},
        {kRadio, 80, 20, 60, 12, 2002, kButton, "B"}};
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
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(radio, BM_GETSTATE, 0, 0) & BST_CHECKED, BST_CHECKED);
    SendMessageA(radio, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(SendMessageA(radio, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    DestroyWindow(push);
    DestroyWindow(radio);
}

}  // namespace
