// The appbar manager behind SHAppBarMessage, on the headless desktop: placement among the
// taskbar, other docks and our other bars, the work area, notifications and the autohide slots.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Harness.h"
#include "Platform/Host/Headless/Script.h"
#include "Platform/Host/Host.h"
#include "Platform/Shell/AppBar.h"
#include "Platform/Win32.h"

namespace {

using Sides = std::array<LONG, 4>;

// Rectangles are compared as arrays in left, top, right, bottom order, because std::array has ==
// and a failed EXPECT_EQ can print its numbers, while a plain RECT offers neither.
Sides sides(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

RECT rectOf(const Sides& s) {
    return {s[0], s[1], s[2], s[3]};
}

// The bars hand this number to the shell when they register, and Bar_Proc tells shell
// notifications from ordinary messages by it.
constexpr UINT kCallback = WM_USER + 3;

// One message as Bar_Proc received it. For the callback, code is the ABN_ notification; for
// WM_DISPLAYCHANGE it is the raw wParam, so code means nothing until msg has been looked at.
struct Note {
    HWND window;
    WPARAM code;
    LPARAM lParam;
    UINT msg = kCallback;  // or WM_DISPLAYCHANGE, with its wParam and lParam
};
// Messages to all the test windows go into one list, so it also keeps the order between windows.
// It outlives a test, which is why Desk clears it.
std::vector<Note> g_notes;
// Bars that negotiate again on ABN_POSCHANGED, as the toolbar does, with their request.
std::map<HWND, APPBARDATA> g_renegotiating;

// Window procedure shared by bars and bystanders. It logs what arrives and, for windows listed in
// g_renegotiating, answers a position change with a new ABM_SETPOS from inside the notification.
LRESULT CALLBACK Bar_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // There is no return here: the message is logged and then still goes to DefWindowProcA, since
    // it is not kCallback.
    if (msg == WM_DISPLAYCHANGE) {
        g_notes.push_back({hwnd, wParam, lParam, msg});
    }
    if (msg != kCallback) {
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    // Logged before the reply below, so notifications set off by that nested ABM_SETPOS come later
    // in the list than the one that caused them.
    g_notes.push_back({hwnd, wParam, lParam});
    if (auto it = g_renegotiating.find(hwnd);
        it != g_renegotiating.end() && wParam == ABN_POSCHANGED) {
        // The request is copied because the shell writes the granted rectangle into the structure.
        // Passing the stored one would make the next negotiation start from an already trimmed or
        // shifted rectangle.
        APPBARDATA data = it->second;
        SHAppBarMessage(ABM_SETPOS, &data);
    }
    return 0;
}

// A headless desktop (1024 x 768 with the taskbar at the bottom unless the script changes it)
// and windows to register as bars.
class Desk {
public:
    // The session is a member, so its desktop exists before this body runs. The appbar registry
    // and the two globals outlast a Desk and must be emptied here, or a bar from the previous test
    // or table case would still hold its strip.
    explicit Desk(const std::string& script = "") : session_(script) {
        vorn::shell::resetAppBarsForTests();
        g_notes.clear();
        g_renegotiating.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Bar_Proc;
        wc.lpszClassName = "AppBarTestWin";
        RegisterClassA(&wc);
    }
    // The body runs before session_ is destroyed, so the registry is emptied while its desktop
    // still exists.
    ~Desk() { vorn::shell::resetAppBarsForTests(); }

    // A hidden tool window that the shell has not been told about. Tests use it directly as a
    // bystander, or register it themselves.
    HWND window(const char* name) {
        return CreateWindowExA(WS_EX_TOOLWINDOW, "AppBarTestWin", name, WS_POPUP, 0, 0, 10, 10,
                               nullptr, nullptr, nullptr, nullptr);
    }
    // Registers a new window with ABM_NEW. A refusal is reported as a test failure, but the handle
    // is returned all the same and the test goes on.
    HWND bar(const char* name) {
        HWND hwnd = window(name);
        APPBARDATA data = ask(ABM_NEW, hwnd);
        EXPECT_TRUE(data.lParam) << name;
        return hwnd;
    }

    // Sends the request and returns the data as the shell left it; the answer is in lParam.
    static APPBARDATA ask(DWORD msg, HWND hwnd, UINT edge = 0, RECT rc = {}, LPARAM param = 0) {
        APPBARDATA data{sizeof(APPBARDATA), hwnd, kCallback, edge, rc, param};
        // The return value replaces the lParam that was sent, so one structure carries both the
        // answer and the rectangle or edge the shell filled in.
        data.lParam = static_cast<LPARAM>(SHAppBarMessage(msg, &data));
        return data;
    }
    // Returns the rectangle granted, which may differ from the one requested. The window itself is
    // not moved; the tests look at reservations, not at window positions.
    static Sides place(HWND hwnd, UINT edge, const Sides& request) {
        APPBARDATA data = ask(ABM_SETPOS, hwnd, edge, rectOf(request));
        EXPECT_TRUE(data.lParam);
        return sides(data.rc);
    }

    // Read from the host's desktop and not through SHAppBarMessage, so it checks the effect of a
    // request independently of its answer.
    static Sides workArea() { return sides(vorn::host::current().desktop().workArea()); }

    // Runs until GetMessageA returns 0, as it does for WM_QUIT. Script steps placed after a wait
    // take effect in this loop, so bars must be registered and placed before it is called.
    void runScript() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            DispatchMessageA(&msg);
        }
    }

    vorn::test::HeadlessSession& session() { return session_; }

private:
    vorn::test::HeadlessSession session_;
};

// Leaves out WM_DISPLAYCHANGE, whose wParam would otherwise be mistaken for a notification code.
std::vector<WPARAM> notesOf(HWND hwnd) {
    std::vector<WPARAM> codes;
    for (const Note& note : g_notes) {
        if (note.window == hwnd && note.msg == kCallback) codes.push_back(note.code);
    }
    return codes;
}

// The default taskbar takes the bottom 28 pixels, so a full-height request ending at 768 is cut to
// 740. Its 204 pixels of width are untouched.
TEST(AppBarTest, RightEdgeBarKeepsClearOfTheTaskbar) {
    Desk desk;
    HWND hwnd = desk.bar("Right");
    APPBARDATA query = Desk::ask(ABM_QUERYPOS, hwnd, ABE_RIGHT, {820, 0, 1024, 768});
    EXPECT_TRUE(query.lParam);
    EXPECT_EQ(sides(query.rc), (Sides{820, 0, 1024, 740}));
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 1024, 740})) << "a query reserves nothing";
    EXPECT_EQ(Desk::place(hwnd, ABE_RIGHT, {820, 0, 1024, 768}), (Sides{820, 0, 1024, 740}));
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 820, 740}));
}

// Each case: the desktop the script sets up, then bars registered and placed in turn.
TEST(AppBarTest, PlacementAmongTheTaskbarDocksAndOtherBars) {
    // A rectangle asked for on an edge and the one the shell should grant, given the bars placed
    // earlier in the same case.
    struct Request {
        UINT edge;
        Sides asked;
        Sides given;
    };
    struct Case {
        const char* name;
        const char* script;
        std::vector<Request> bars;
        Sides workArea;
    };
    // A bar keeps its thickness and moves inward past what already holds its edge: 900 to 1024 is
    // 124 wide, so inside a bar starting at 820 it gets 696 to 820. In the last case dock B, 30
    // wide, slides out to 994 when A goes, so the same request gets 870 to 994. A left bar
    // reaching a taskbar on the right is cut at 964 instead, which leaves a work area of no width.
    const Case cases[] = {
        {"a second bar on an edge stands inside the first",
         "",
         {{ABE_RIGHT, {820, 0, 1024, 768}, {820, 0, 1024, 740}},
          {ABE_RIGHT, {900, 0, 1024, 768}, {696, 0, 820, 740}}},
         {0, 0, 696, 740}},
        {"left and right bars",
         "",
         {{ABE_LEFT, {0, 0, 100, 768}, {0, 0, 100, 740}},
          {ABE_RIGHT, {900, 0, 1024, 768}, {900, 0, 1024, 740}}},
         {100, 0, 900, 740}},
        {"a side bar spans between a top taskbar and a bottom dock",
         "taskbar top 30\nappbar Dock bottom 40\n",
         {{ABE_LEFT, {0, 0, 100, 768}, {0, 30, 100, 728}}},
         {100, 30, 1024, 728}},
        {"a bottom bar stands inside the taskbar",
         "",
         {{ABE_BOTTOM, {0, 700, 1024, 768}, {0, 672, 1024, 740}}},
         {0, 0, 1024, 672}},
        {"a top bar keeps clear of a side bar registered before it",
         "",
         {{ABE_LEFT, {0, 0, 100, 768}, {0, 0, 100, 740}},
          {ABE_TOP, {0, 0, 1024, 50}, {100, 0, 1024, 50}}},
         {100, 50, 1024, 740}},
        {"a bar on the taskbar's opposite edge is trimmed short of it",
         "taskbar right 60\n",
         {{ABE_LEFT, {0, 0, 1000, 768}, {0, 0, 964, 768}}},
         {964, 0, 964, 768}},
        {"an autohiding taskbar holds no strip",
         "taskbar bottom 28 autohide\n",
         {{ABE_RIGHT, {1022, 0, 1024, 768}, {1022, 0, 1024, 768}}},
         {0, 0, 1022, 768}},
        {"docks close up when one between them goes",
         "appbar A right 50\nappbar B right 30\nappbar-remove A\n",
         {{ABE_RIGHT, {900, 0, 1024, 768}, {870, 0, 994, 740}}},
         {0, 0, 870, 740}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Desk for the case, so that no strip or registration carries over from the one
        // before.
        Desk desk(c.script);
        for (const Request& request : c.bars) {
            HWND hwnd = desk.bar("Bar");
            EXPECT_EQ(Desk::place(hwnd, request.edge, request.asked), request.given);
        }
        EXPECT_EQ(Desk::workArea(), c.workArea);
    }
}

// A second ABM_SETPOS replaces the bar's strip and does not stand inside it. The 324 pixels asked
// for end at 1024 and start at 700; counted against its own old strip, the bar would have been
// pushed to 496.
TEST(AppBarTest, WorkAreaFollowsSetAndRemoveWithARecordOfEach) {
    Desk desk;
    HWND hwnd = desk.bar("Right");
    Desk::place(hwnd, ABE_RIGHT, {820, 0, 1024, 768});
    Desk::place(hwnd, ABE_RIGHT, {700, 0, 1024, 768});
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 700, 740}));
    EXPECT_TRUE(Desk::ask(ABM_REMOVE, hwnd).lParam);
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 1024, 740}));

    struct Record {
        std::string msg;
        std::int64_t edge;
        Sides rect;
    };
    std::vector<Record> records;
    for (const auto& event : desk.session().events("appbar")) {
        // The rect field is dereferenced and read as a RECT without a check, so an appbar event
        // that lacked it would break the test here.
        records.push_back({event.str("msg"), event.num("edge"),
                           sides(std::get<RECT>(event.find("rect")->value))});
    }
    // An ASSERT, because the lines below index the records.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].msg, "ABM_SETPOS");
    EXPECT_EQ(records[0].edge, ABE_RIGHT);
    EXPECT_EQ(records[0].rect, (Sides{820, 0, 1024, 740}));
    EXPECT_EQ(records[1].rect, (Sides{700, 0, 1024, 740}));
    EXPECT_EQ(records[2].msg, "ABM_REMOVE");
    EXPECT_EQ(records[2].rect, (Sides{700, 0, 1024, 740})) << "the strip given back";
}

// The bar that causes the change is not notified, nor is a window that never registered. The total
// of one note shows that nobody else heard either.
TEST(AppBarTest, PosChangedGoesToTheOtherBarsWhenTheWorkAreaChanges) {
    Desk desk;
    HWND first = desk.bar("First");
    HWND second = desk.bar("Second");
    HWND bystander = desk.window("Not a bar");
    Desk::place(first, ABE_LEFT, {0, 0, 100, 768});
    EXPECT_EQ(notesOf(first), std::vector<WPARAM>{});
    EXPECT_EQ(notesOf(second), std::vector<WPARAM>{ABN_POSCHANGED});
    EXPECT_EQ(notesOf(bystander), std::vector<WPARAM>{});
    EXPECT_EQ(g_notes.size(), 1u);
    EXPECT_EQ(g_notes[0].lParam, 0);

    g_notes.clear();
    // Repeating the same placement leaves the work area as it was, and it is that change, not the
    // request, that sends the notification.
    Desk::place(first, ABE_LEFT, {0, 0, 100, 768});
    EXPECT_TRUE(g_notes.empty()) << "same strip, same work area";

    EXPECT_TRUE(Desk::ask(ABM_REMOVE, first).lParam);
    EXPECT_EQ(notesOf(second), std::vector<WPARAM>{ABN_POSCHANGED});
}

// The outer bar grows over the inner one; the inner one, told, negotiates again and makes way.
TEST(AppBarTest, AnInnerBarMakesWayWhenTheOuterOneGrows) {
    Desk desk;
    HWND outer = desk.bar("Outer");
    HWND inner = desk.bar("Inner");
    Desk::place(outer, ABE_RIGHT, {820, 0, 1024, 768});
    // The request is 128 wide. Beside an outer bar starting at 820 it is granted 692 to 820; once
    // the outer bar starts at 700, the same request gives 572 to 700.
    APPBARDATA request{sizeof(APPBARDATA), inner, kCallback, ABE_RIGHT, {896, 0, 1024, 768}, 0};
    g_renegotiating[inner] = request;
    EXPECT_EQ(Desk::place(inner, ABE_RIGHT, {896, 0, 1024, 768}), (Sides{692, 0, 820, 740}));
    // Entered after the inner bar is placed: that placement notifies the outer bar, which would
    // otherwise have grown to 700 too early. With both bars answering, the last step also shows
    // that the exchange settles, since an unchanged work area sends nothing more.
    g_renegotiating[outer] = {sizeof(APPBARDATA), outer, kCallback, ABE_RIGHT, {700, 0, 1024, 768}};

    Desk::place(outer, ABE_RIGHT, {700, 0, 1024, 768});
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 572, 740}));
    EXPECT_EQ(sides(Desk::ask(ABM_QUERYPOS, inner, ABE_RIGHT, request.rc).rc),
              (Sides{572, 0, 700, 740}));
}

// The places are kept per edge and the first bar to ask holds one. Another bar can neither take it
// nor release it, while one bar may hold several edges.
TEST(AppBarTest, OneAutoHideBarPerEdge) {
    Desk desk;
    HWND a = desk.bar("A");
    HWND b = desk.bar("B");
    // No window is needed to ask who holds an edge; the handle comes back as the answer in lParam.
    auto holder = [](UINT edge) {
        return reinterpret_cast<HWND>(Desk::ask(ABM_GETAUTOHIDEBAR, nullptr, edge).lParam);
    };
    auto setAutoHide = [](HWND hwnd, UINT edge, BOOL on) {
        return Desk::ask(ABM_SETAUTOHIDEBAR, hwnd, edge, {}, on).lParam;
    };
    EXPECT_EQ(holder(ABE_RIGHT), nullptr);
    EXPECT_TRUE(setAutoHide(a, ABE_RIGHT, TRUE));
    EXPECT_TRUE(setAutoHide(a, ABE_RIGHT, TRUE)) << "already the holder";
    EXPECT_EQ(holder(ABE_RIGHT), a);
    EXPECT_FALSE(setAutoHide(b, ABE_RIGHT, TRUE));
    EXPECT_FALSE(setAutoHide(b, ABE_RIGHT, FALSE)) << "not the holder";
    EXPECT_TRUE(setAutoHide(b, ABE_LEFT, TRUE));
    EXPECT_EQ(holder(ABE_LEFT), b);
    EXPECT_TRUE(setAutoHide(a, ABE_RIGHT, FALSE));
    EXPECT_EQ(holder(ABE_RIGHT), nullptr);
    // Bar b now holds both left and right, so its removal has to free two places.
    EXPECT_TRUE(setAutoHide(b, ABE_RIGHT, TRUE));
    EXPECT_TRUE(Desk::ask(ABM_REMOVE, b).lParam);
    EXPECT_EQ(holder(ABE_RIGHT), nullptr) << "a removed bar gives up its edges";
    EXPECT_EQ(holder(ABE_LEFT), nullptr);
}

TEST(AppBarTest, TheTaskbarsStateAndPlace) {
    struct Case {
        const char* script;
        UINT_PTR state;
        UINT edge;
        Sides rect;
        // Whether a bar of ours can take the bottom autohide place. It is false just for the
        // taskbar that autohides at the bottom; the one on the left leaves the bottom free.
        bool bottomAutoHideFree;
    };
    for (const Case& c : {
             Case{"", ABS_ALWAYSONTOP, ABE_BOTTOM, {0, 740, 1024, 768}, true},
             Case{"taskbar bottom 28 autohide\n",
                  ABS_ALWAYSONTOP | ABS_AUTOHIDE,
                  ABE_BOTTOM,
                  {0, 740, 1024, 768},
                  false},
             Case{"taskbar left 60 notopmost\n", 0, ABE_LEFT, {0, 0, 60, 768}, true},
         }) {
        SCOPED_TRACE(c.script);
        Desk desk(c.script);
        HWND hwnd = desk.bar("Bar");
        EXPECT_EQ(static_cast<UINT_PTR>(Desk::ask(ABM_GETSTATE, hwnd).lParam), c.state);
        APPBARDATA pos = Desk::ask(ABM_GETTASKBARPOS, hwnd);
        EXPECT_TRUE(pos.lParam);
        EXPECT_EQ(pos.uEdge, c.edge);
        // An autohiding taskbar still reports its full 28 pixel strip, although it takes nothing
        // from the work area.
        EXPECT_EQ(sides(pos.rc), c.rect);
        // The two answers agree: an autohiding taskbar holds its edge's autohide place.
        auto holder =
            reinterpret_cast<HWND>(Desk::ask(ABM_GETAUTOHIDEBAR, hwnd, ABE_BOTTOM).lParam);
        EXPECT_EQ(holder == nullptr, c.bottomAutoHideFree);
        EXPECT_FALSE(IsWindow(holder)) << "the taskbar is no window of ours";
        // The take and the release succeed or fail together: where the taskbar holds the place,
        // the bar was refused it and so has nothing to give back.
        EXPECT_EQ(Desk::ask(ABM_SETAUTOHIDEBAR, hwnd, ABE_BOTTOM, {}, TRUE).lParam != 0,
                  c.bottomAutoHideFree);
        EXPECT_EQ(Desk::ask(ABM_SETAUTOHIDEBAR, hwnd, ABE_BOTTOM, {}, FALSE).lParam != 0,
                  c.bottomAutoHideFree)
            << "a bar gives back only the place it holds";
    }
}

TEST(AppBarTest, DesktopChangesReachEveryBar) {
    // The first wait leaves time to register the bars before the steps run. The second "fullscreen
    // on" changes nothing and sends nothing; the dock alters the work area, and the taskbar line
    // alters just the topmost state, its size being the same.
    Desk desk(
        "wait 1\nfullscreen on\nfullscreen on\nwait 1\nfullscreen off\n"
        "appbar Dock right 50\ntaskbar bottom 28 notopmost\n");
    HWND a = desk.bar("A");
    HWND b = desk.bar("B");
    HWND bystander = desk.window("Not a bar");
    desk.runScript();
    for (HWND hwnd : {a, b}) {
        // Code and lParam are compared together, because the lParam is what tells entering full
        // screen from leaving it.
        std::vector<std::pair<WPARAM, LPARAM>> seen;
        for (const Note& note : g_notes) {
            if (note.window == hwnd) seen.emplace_back(note.code, note.lParam);
        }
        EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, LPARAM>>{{ABN_FULLSCREENAPP, TRUE},
                                                                {ABN_FULLSCREENAPP, FALSE},
                                                                {ABN_POSCHANGED, 0},
                                                                {ABN_STATECHANGE, 0}}));
    }
    EXPECT_EQ(notesOf(bystander), std::vector<WPARAM>{});
    EXPECT_TRUE(desk.session().events("script-error").empty());
}

// A new resolution: the metrics and the taskbar follow the screen, every top-level window hears
// of it, and then the bars, which dock again on the new screen.
TEST(AppBarTest, ADisplayChangeTellsTheWindowsThenTheBars) {
    Desk desk("wait 1\ndisplay 800 600\nwait 1\ndisplay 800 600\n");
    HWND hwnd = desk.bar("Right");
    HWND bystander = desk.window("Not a bar");
    // This request is meant for the 800 x 600 screen. It can be stored before the placement below
    // because a bar is not notified of its own ABM_SETPOS, so it is first used after the display
    // change.
    g_renegotiating[hwnd] = {sizeof(APPBARDATA), hwnd, kCallback, ABE_RIGHT, {600, 0, 800, 600}};
    Desk::place(hwnd, ABE_RIGHT, {820, 0, 1024, 768});
    desk.runScript();

    std::vector<std::pair<HWND, UINT>> heard;
    for (const Note& note : g_notes) {
        heard.emplace_back(note.window, note.msg);
        if (note.msg == WM_DISPLAYCHANGE) {
            EXPECT_EQ(note.code, 32u) << "bits per pixel";
            EXPECT_EQ(note.lParam, MAKELPARAM(800, 600));
        }
    }
    // The same size again changes nothing and tells no one.
    EXPECT_EQ(heard,
              (std::vector<std::pair<HWND, UINT>>{
                  {hwnd, WM_DISPLAYCHANGE}, {bystander, WM_DISPLAYCHANGE}, {hwnd, kCallback}}));
    EXPECT_EQ(notesOf(hwnd), std::vector<WPARAM>{ABN_POSCHANGED});
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    APPBARDATA taskbar = Desk::ask(ABM_GETTASKBARPOS, hwnd);
    // The taskbar keeps its 28 pixels on the shorter screen, 600 - 28 = 572, and the bar's 200
    // pixels on the right leave a work area 600 wide.
    EXPECT_EQ(sides(taskbar.rc), (Sides{0, 572, 800, 600}));
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 600, 572}));
    auto displays = desk.session().events("display");
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].num("width"), 800);
    EXPECT_EQ(displays[0].num("height"), 600);
}

TEST(AppBarTest, ABarRenegotiatesAroundADockThatComesAndGoes) {
    Desk desk("wait 1\nappbar Dock right 50\nwait 1\nappbar-remove Dock\nappbar-remove Dock\n");
    HWND hwnd = desk.bar("Right");
    g_renegotiating[hwnd] = {sizeof(APPBARDATA), hwnd, kCallback, ABE_RIGHT, {820, 0, 1024, 768}};
    Desk::place(hwnd, ABE_RIGHT, {820, 0, 1024, 768});
    desk.runScript();
    std::vector<Sides> placed;
    // The three rectangles are the first placement and the two replies to ABN_POSCHANGED; the
    // dock's own coming and going adds no appbar event.
    for (const auto& event : desk.session().events("appbar")) {
        placed.push_back(sides(std::get<RECT>(event.find("rect")->value)));
    }
    EXPECT_EQ(placed,
              (std::vector<Sides>{{820, 0, 1024, 740}, {770, 0, 974, 740}, {820, 0, 1024, 740}}));
    auto errors = desk.session().events("script-error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].num("line"), 5);
}

TEST(AppBarTest, RequestsTheShellRefuses) {
    Desk desk;
    HWND hwnd = desk.window("Bar");
    HWND stranger = desk.window("Stranger");
    EXPECT_TRUE(Desk::ask(ABM_NEW, hwnd).lParam);
    EXPECT_FALSE(Desk::ask(ABM_NEW, hwnd).lParam) << "NEW twice";

    struct Refusal {
        const char* what;
        DWORD msg;
        HWND hwnd;
        UINT edge;
    };
    // The rows for an unregistered window use a real window, and the row for a wrong edge uses a
    // registered bar, so that one thing is wrong in each. Edge 4 is one past ABE_BOTTOM.
    for (const Refusal& r : {
             Refusal{"REMOVE of an unregistered window", ABM_REMOVE, stranger, 0},
             Refusal{"QUERYPOS of an unregistered window", ABM_QUERYPOS, stranger, ABE_LEFT},
             Refusal{"SETPOS of an unregistered window", ABM_SETPOS, stranger, ABE_LEFT},
             Refusal{"SETPOS on no edge", ABM_SETPOS, hwnd, 4},
             Refusal{"NEW of no window", ABM_NEW, reinterpret_cast<HWND>(0x7777), 0},
             Refusal{"an unknown request", 0x77, hwnd, 0},
         }) {
        EXPECT_FALSE(Desk::ask(r.msg, r.hwnd, r.edge, {0, 0, 100, 768}).lParam) << r.what;
    }
    // With no structure at all, the call fails through its return value and the last error.
    EXPECT_FALSE(SHAppBarMessage(ABM_GETSTATE, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_TRUE(desk.session().events("appbar").empty()) << "nothing was reserved";
    EXPECT_TRUE(Desk::ask(ABM_ACTIVATE, hwnd).lParam);
    EXPECT_TRUE(Desk::ask(ABM_WINDOWPOSCHANGED, hwnd).lParam);
}

TEST(AppBarTest, ADestroyedBarGivesItsStripBack) {
    Desk desk;
    HWND gone = desk.bar("Gone");
    HWND other = desk.bar("Other");
    Desk::place(gone, ABE_RIGHT, {820, 0, 1024, 768});
    DestroyWindow(gone);
    vorn::shell::forgetAppBar(gone);
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 1024, 740}));
    // One note for the placement and one for the strip given back. The bar's end is recorded once,
    // as "destroyed" and not as ABM_REMOVE.
    EXPECT_EQ(notesOf(other), (std::vector<WPARAM>{ABN_POSCHANGED, ABN_POSCHANGED}));
    auto records = desk.session().events("appbar");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].str("msg"), "destroyed");
    EXPECT_FALSE(Desk::ask(ABM_REMOVE, gone).lParam) << "already forgotten";
    EXPECT_TRUE(Desk::ask(ABM_NEW, desk.window("New")).lParam);
}

// Unlike the test before, this one does not call forgetAppBar. A state query that names no window
// and has nothing to do with placement is enough for the work area to be whole again.
TEST(AppBarTest, ADeadBarIsDroppedAtTheNextRequest) {
    Desk desk;
    HWND gone = desk.bar("Gone");
    Desk::place(gone, ABE_LEFT, {0, 0, 100, 768});
    DestroyWindow(gone);
    Desk::ask(ABM_GETSTATE, nullptr);
    EXPECT_EQ(Desk::workArea(), (Sides{0, 0, 1024, 740}));
}

TEST(AppBarTest, DesktopScriptSteps) {
    using Kind = vorn::host::ScriptStep::Kind;
    auto script = vorn::host::parseScript(
        "screen 800 600\ntaskbar Top 30 autohide notopmost\nappbar \"Side Dock\" left 64\n"
        "appbar-remove \"Side Dock\"\nfullscreen on\nfullscreen off\ndisplay 1280 1024\n");
    // Seven lines give six steps: the screen line sets up the desktop and is not a step.
    ASSERT_EQ(script.steps.size(), 6u);
    EXPECT_EQ(script.steps[0].kind, Kind::Taskbar);
    EXPECT_EQ(script.steps[0].edge, static_cast<UINT>(ABE_TOP));
    EXPECT_EQ(script.steps[0].size, 30);
    // "notopmost" shows as the missing ABS_ALWAYSONTOP bit, so the autohide bit stands alone.
    EXPECT_EQ(script.steps[0].code, static_cast<UINT>(ABS_AUTOHIDE));
    EXPECT_EQ(script.steps[1].kind, Kind::AppBar);
    EXPECT_EQ(script.steps[1].text, "Side Dock");
    EXPECT_EQ(script.steps[1].edge, static_cast<UINT>(ABE_LEFT));
    EXPECT_EQ(script.steps[2].kind, Kind::AppBarRemove);
    // The code of a fullscreen step is 1 for on and 0 for off.
    EXPECT_EQ(script.steps[3].code, 1u);
    EXPECT_EQ(script.steps[4].code, 0u);
    EXPECT_EQ(script.steps[5].kind, Kind::Display);
    EXPECT_EQ(script.steps[5].screen.cx, 1280);
    EXPECT_EQ(script.steps[5].screen.cy, 1024);

    // The screen line put before each entry is valid and sets the limits: a dock 801 wide is one
    // pixel too many for a screen of 800. The other entries have a wrong word, a missing number or
    // a size of zero.
    for (const char* bad : {"taskbar middle 28\n", "taskbar bottom 0\n", "appbar A left 801\n",
                            "taskbar bottom 28 sideways\n", "fullscreen maybe\n", "appbar A top\n",
                            "display 800\n", "display 0 600\n"}) {
        EXPECT_THROW(vorn::host::parseScript(std::string("screen 800 600\n") + bad),
                     vorn::host::ScriptError)
            << bad;
    }
}

}  // namespace
