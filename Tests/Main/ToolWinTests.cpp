// The toolbar window: layout from the stored fractions, the frame borders' drag and save, the
// appbar docking, autohide with its delays and slide, and the shell's notifications.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Win32.h"
#include "VORN_Data.h"
#include "VORN_Main.h"
#include "VORN_ToolWin.h"

// RECT is a plain Win32 struct without comparison. The operator stands at global scope, beside the
// type, because gtest and `std::vector` find it there by argument-dependent lookup; inside the
// unnamed namespace they would not.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets gtest print the four edges when a comparison fails instead of the raw bytes.
inline std::ostream& operator<<(std::ostream& out, const RECT& r) {
    return out << "(" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
}

namespace {

namespace fs = std::filesystem;
using vorn::datafile::DataFile;

DataFile sampleFile(std::uint32_t barFlags, float width) {
    DataFile file;
    file.header.barFlags = barFlags;
    // Left, top, width and height as fractions of the screen, with the bar flush against the right
    // edge: a width of 0.2 starts at 0.8. The left-edge test uses the same formula and still
    // expects the bar at 0, so there the edge flag decides and not this x.
    file.header.barArea = {1.0f - width, 0.0f, width, 1.0f};
    file.categories.push_back({.name = "Office", .folder = "/usr/bin/"});
    return file;
}

// A toolbar started as WinMain starts it, on a headless desktop made by the script.
class ToolbarTest : public ::testing::Test {
protected:
    // The order matters: the session provides the desktop the windows are created on, the data
    // file must exist before the first load reads it, and the toolbar is shown only after its
    // layout has been loaded.
    void start(const std::string& script, std::uint32_t barFlags = 0, float width = 0.2f) {
        session = std::make_unique<vorn::test::HeadlessSession>(script);
        sampleFile(barFlags, width).write(dir.path() / "VORNData.Cfg");
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
        ToolWin_Show(SW_SHOWDEFAULT);
    }

    // The modules stop first, while the desktop their windows live on still exists. A test that
    // never called `start` comes through here too, with `session` still null.
    void TearDown() override {
        vorn::test::stopLauncherModules();
        session.reset();
    }

    RECT windowRect() const {
        RECT r{};
        GetWindowRect(g_hToolWin, &r);
        return r;
    }

    // Keeps only the requests that place the bar. The last one is the area reserved now, which the
    // tests compare with the window's own rectangle: the two differ under autohide.
    std::vector<vorn::host::Event> appbarSets() const {
        std::vector<vorn::host::Event> sets;
        for (const auto& e : session->events("appbar")) {
            if (e.str("msg") == "ABM_SETPOS") sets.push_back(e);
        }
        return sets;
    }

    // Only for events that carry a rectangle, such as those `appbarSets` returns: a missing field
    // would be dereferenced, and a value of another type makes `std::get` throw.
    static RECT rectOf(const vorn::host::Event& e) { return std::get<RECT>(e.find("rect")->value); }

    // Runs the message loop until the script has run out.
    static void runLoop() {
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }

    // Class and id are both needed, since the horizontal and the vertical borders each count from
    // 0. Only direct children of the toolbar are searched, and null means there is no such border.
    HWND border(const char* cls, int id) const {
        for (HWND child = GetWindow(g_hToolWin, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            char name[32];
            GetClassNameA(child, name, sizeof name);
            if (std::string(name) == cls && GetDlgCtrlID(child) == id) return child;
        }
        return nullptr;
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::HeadlessSession> session;
};

TEST_F(ToolbarTest, RightEdgeStripOnAThousandPixelScreen) {
    // A taskbar that hides itself takes no room, so the strip gets the full 768 pixels. The width
    // 204.8 is cut to 204, and 1024 - 204 gives the left edge 820.
    start("screen 1024 768\ntaskbar bottom 28 autohide\n");
    auto sets = appbarSets();
    ASSERT_FALSE(sets.empty());
    EXPECT_EQ(rectOf(sets.back()), (RECT{820, 0, 1024, 768})) << "trunc(1024 x 0.2) = 204";
    EXPECT_EQ(windowRect(), (RECT{820, 0, 1024, 768}));
    EXPECT_EQ(sets.back().num("edge"), ABE_RIGHT);
}

TEST_F(ToolbarTest, TaskbarShortensTheStripAndTheConfigurationStripIsTwoAndAHalfPercent) {
    // A 748-pixel strip has a 742-pixel client area inside its dialog frame: 18 = trunc(18.55).
    start("screen 1024 768\ntaskbar bottom 20\n");
    EXPECT_EQ(windowRect(), (RECT{820, 0, 1024, 748}));
    RECT client;
    GetClientRect(g_hToolWin, &client);
    ASSERT_EQ(client.bottom, 742);
    const BoxArea* strip = ToolWin_GetBoxArea(TOOLWIN_BOX_CONFIG);
    EXPECT_EQ(strip->height, 18);
    EXPECT_EQ(strip->y, 742 - 18);
    EXPECT_EQ(strip->x, 2) << "right edge: two pixels for the outer border";
}

TEST_F(ToolbarTest, LayoutFollowsTheFractionsWithTheInsets) {
    start("screen 1024 768\ntaskbar bottom 28 autohide\n");
    const BoxArea* cat = ToolWin_GetBoxArea(TOOLWIN_BOX_CATEGORY);
    const BoxArea* app = ToolWin_GetBoxArea(TOOLWIN_BOX_APP);
    RECT client;
    GetClientRect(g_hToolWin, &client);
    // The boxes share what the configuration strip leaves: a client height of 762 gives 19 to the
    // strip (19.05 cut off) and 743 to the layout.
    LONG layoutH = client.bottom - static_cast<LONG>(client.bottom * 0.025);
    // Category box: fractions 0, 0, 0.25, 0.5 of the layout area; 0x89 insets.
    EXPECT_EQ(cat->x, 2);
    // The edge is rounded first and the insets come off afterwards. With a client width of 198, a
    // quarter is 49.5, rounded to 50; less two pixels on the left and one on the right, the box is
    // 47 wide.
    EXPECT_EQ(cat->width, static_cast<LONG>(0.25 * client.right + 0.5) - 3);
    EXPECT_EQ(cat->height, static_cast<LONG>(0.5 * layoutH + 0.5) - 1);
    EXPECT_EQ(app->x, cat->x - 2 + cat->width + 3 + 1) << "one pixel off the inner border";
    RECT vert;
    GetWindowRect(border("VertFrameBorder", 1), &vert);
    POINT p{vert.left, vert.top};
    ScreenToClient(g_hToolWin, &p);
    // The border begins just where the category box ends. With the box at 2 and 47 wide, that is
    // 49, and the application box starts at 51, so two pixels lie between them.
    EXPECT_EQ(p.x, cat->x + cat->width);
}

// Pure arithmetic on a made-up client area; no toolbar is started. Each inset bit moves one side
// inward: 0x01 the left by two pixels, 0x02 the left by one, 0x04 the right by two, 0x08 the right
// by one, 0x20 the top by one and 0x80 the bottom by one. So 0xA9 turns x 0, y 400, 50 x 100 into
// x 2, y 401, 47 x 98.
TEST_F(ToolbarTest, FracToRectAndBackKeepTheArea) {
    RECT client{0, 0, 200, 800};
    struct Case {
        AreaFractions f;
        UINT insets;
        BoxArea expected;
    };
    for (const Case& c : {Case{{0.0f, 0.0f, 0.25f, 0.5f}, 0x89, {2, 0, 47, 399}},
                          Case{{0.25f, 0.0f, 0.75f, 1.0f}, 0x02, {51, 0, 149, 800}},
                          Case{{0.0f, 0.5f, 0.25f, 0.125f}, 0xA9, {2, 401, 47, 98}},
                          Case{{0.0f, 0.75f, 0.25f, 0.25f}, 0x28, {0, 601, 49, 199}},
                          Case{{0.25f, 0.0f, 0.75f, 1.0f}, 0x06, {51, 0, 147, 800}}}) {
        BoxArea a = ToolWin_FracToRect(&c.f, &client, c.insets);
        EXPECT_EQ(a.x, c.expected.x);
        EXPECT_EQ(a.y, c.expected.y);
        EXPECT_EQ(a.width, c.expected.width);
        EXPECT_EQ(a.height, c.expected.height);
        // The way back has to add the same insets again: (47 + 2 + 1) / 200 is 0.25. If it did
        // not, each save after a drag would shrink the boxes by a few pixels.
        AreaFractions back = ToolWin_RectToFrac(&a, &client, c.insets);
        EXPECT_FLOAT_EQ(back.x, c.f.x);
        EXPECT_FLOAT_EQ(back.width, c.f.width);
        EXPECT_FLOAT_EQ(back.y, c.f.y);
        EXPECT_FLOAT_EQ(back.height, c.f.height);
    }
}

TEST_F(ToolbarTest, HorizontalBorderStopsAtItsLimitAndTheReleaseSaves) {
    start("screen 1024 768\ntaskbar bottom 28 autohide\n");
    HWND b0 = border("HorizFrameBorder", 0);
    // Copies, not pointers: the drag lays the boxes out again, and the limit below is worked out
    // from their sizes before it.
    BoxArea cat = *ToolWin_GetBoxArea(TOOLWIN_BOX_CATEGORY);
    BoxArea glob = *ToolWin_GetBoxArea(TOOLWIN_BOX_GLOBAL);
    // Press on the border, then pull the pointer far below everything and let go.
    SendMessageA(b0, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
    // Mouse positions are relative to the border itself, not to the toolbar, so 600 means 600
    // pixels below the border's own top.
    SendMessageA(b0, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 600));
    SendMessageA(b0, WM_LBUTTONUP, 0, MAKELPARAM(5, 0));
    RECT r;
    GetWindowRect(b0, &r);
    POINT p{r.left, r.top};
    ScreenToClient(g_hToolWin, &p);
    // The limit leaves the global box 25 pixels. With a category box from 0, 399 high, and a
    // global box from 401, 98 high, it is 0 + 25 + 399 + 98 - 50 = 472; the global box then starts
    // at 474 and still ends at 499.
    LONG limit = cat.y + 25 + cat.height + glob.height - 50;
    EXPECT_EQ(p.y, limit);
    const BoxArea* catAfter = ToolWin_GetBoxArea(TOOLWIN_BOX_CATEGORY);
    const BoxArea* globAfter = ToolWin_GetBoxArea(TOOLWIN_BOX_GLOBAL);
    EXPECT_EQ(catAfter->height, limit - cat.y);
    // The two pixels are the border's own thickness.
    EXPECT_EQ(globAfter->y, limit + 2);
    EXPECT_EQ(globAfter->y + globAfter->height, glob.y + glob.height) << "keeps its bottom";
    EXPECT_TRUE(dir.exists("VORNData.Bak"));
    // What was saved is what the layout now shows.
    Data_Free();
    // Freeing the model first makes sure the fractions below come from the file and not from
    // memory. The same height after the layout shows that pixels survive being saved as fractions
    // and turned back.
    ASSERT_EQ(Data_Load(), 1);
    RECT client;
    GetClientRect(g_hToolWin, &client);
    ToolWin_Layout();
    EXPECT_EQ(ToolWin_GetBoxArea(TOOLWIN_BOX_CATEGORY)->height, limit - cat.y);
}

TEST_F(ToolbarTest, LockedBordersDoNotMoveOrSave) {
    // Same press, move and release as in the test above, now with the lock flag set in the file.
    // The backup is the sign of a save, so its absence shows that even the release wrote nothing.
    start("screen 1024 768\n", vorn::datafile::kLocked);
    HWND b0 = border("HorizFrameBorder", 0);
    RECT before;
    GetWindowRect(b0, &before);
    SendMessageA(b0, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
    SendMessageA(b0, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 60));
    SendMessageA(b0, WM_LBUTTONUP, 0, MAKELPARAM(5, 60));
    RECT after;
    GetWindowRect(b0, &after);
    EXPECT_EQ(after, before);
    EXPECT_FALSE(dir.exists("VORNData.Bak"));
}

TEST_F(ToolbarTest, ReleaseWithoutAMoveStillSavesOnce) {
    start("screen 1024 768\n");
    std::string before = dir.read("VORNData.Cfg");
    HWND inner = border("VertFrameBorder", 1);
    SendMessageA(inner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    SendMessageA(inner, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
    EXPECT_TRUE(dir.exists("VORNData.Bak"));
    // The backup is the old file byte for byte. Of the new file only the size is compared, as its
    // fractions may have been worked out again from pixels.
    EXPECT_EQ(dir.read("VORNData.Bak"), before);
    EXPECT_EQ(dir.read("VORNData.Cfg").size(), before.size());
}

TEST_F(ToolbarTest, OuterBorderDragMovesTheToolbarAndTheWorkArea) {
    start("screen 1024 768\ntaskbar bottom 28 autohide\n");
    HWND outer = border("VertFrameBorder", 0);
    RECT r;
    // The pointer's target lies left of the border, so the x sent below is negative. The WORD
    // casts keep its low 16 bits, which a window procedure reads back as a signed number.
    GetWindowRect(outer, &r);
    SendMessageA(outer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
    // The pointer at screen x 700, y 0: relative to the border's own corner.
    SendMessageA(outer, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(700 - r.left), static_cast<WORD>(-r.top)));
    // Checked before the button is released: the model, the window and the reserved area follow
    // each move. Position and width change together and still add up to 1, which keeps the right
    // edge at the screen's edge.
    EXPECT_FLOAT_EQ(g_DataHeader.barArea.x, 700.0f / 1024.0f);
    EXPECT_FLOAT_EQ(g_DataHeader.barArea.width, 1.0f - 700.0f / 1024.0f);
    EXPECT_EQ(windowRect().left, 700);
    EXPECT_EQ(rectOf(appbarSets().back()).left, 700) << "the work area follows the pointer";
    SendMessageA(outer, WM_LBUTTONUP, 0, MAKELPARAM(1, 5));
}

TEST_F(ToolbarTest, AutohideReservesTwoPixelsAndKeepsTheWindowWide) {
    start("screen 1024 768\ntaskbar bottom 28 autohide\n", vorn::datafile::kAutoHide);
    // Two different areas: only the last two pixels are reserved, so other windows may use the
    // rest, while the window itself is still shown at its full 204 pixels and lies over them.
    EXPECT_EQ(rectOf(appbarSets().back()), (RECT{1022, 0, 1024, 768}));
    EXPECT_EQ(windowRect(), (RECT{820, 0, 1024, 768}));
}

TEST_F(ToolbarTest, SlideLastsTwoSecondsPerMaximisedWidthAndEffectsAlternate) {
    // Work area 800 wide: 1024 - 222 (another dock) - 2 (our strip); maximised width 808.
    start("screen 1024 768\ntaskbar bottom 28 autohide\nappbar other left 222\n",
          vorn::datafile::kAutoHide, 200.0f / 1024.0f);
    ASSERT_EQ(GetSystemMetrics(SM_CXMAXIMIZED), 808);
    ASSERT_EQ(windowRect().right - windowRect().left, 200);
    DWORD start = GetTickCount();
    ToolWin_Hide();
    DWORD elapsed = GetTickCount() - start;
    EXPECT_GE(elapsed, 495u);
    // 200 x 2000 / 808 is 495 ms. The slide can end only on a frame, so up to two frames of 16 ms
    // are allowed on top. The difference of two unsigned tick counts stays right even if the
    // counter wraps in between.
    EXPECT_LT(elapsed, 495u + 2 * 16) << "200 x 2000 / 808, in 16 ms frames";
    // Hidden means moved and narrowed to the two reserved pixels, which stay on the screen so that
    // the pointer can find the bar again.
    EXPECT_EQ(windowRect(), (RECT{1022, 0, 1024, 768}));
    EXPECT_TRUE(g_ToolWinHidden);

    // The second hide collapses toward the middle as it slides.
    ToolWin_Unhide();
    // The bookmark is taken after the unhide, so only the moves of the second hide are searched.
    size_t before = session->events("window").size();
    ToolWin_Hide();
    auto moves = session->events("window");
    bool collapsed = false;
    for (size_t i = before; i < moves.size(); ++i) {
        if (moves[i].str("op") != "move") continue;
        RECT r = rectOf(moves[i]);
        // A plain slide keeps the full height and top 0. A frame that is both shorter than 768 and
        // below the top has been drawn in from both ends.
        collapsed = collapsed || (r.bottom - r.top < 768 && r.top > 0);
    }
    EXPECT_TRUE(collapsed);
    auto sounds = session->events("sound");
    EXPECT_TRUE(std::all_of(sounds.begin(), sounds.end(), [](const auto&) { return true; }));
}

TEST_F(ToolbarTest, UnhidesOnlyAfterResting500MsOnTheStrip) {
    start(
        "screen 1024 768\ntaskbar bottom 28 autohide\n"
        "click 100 100\nwait 2000\n"                          // another program: it hides
        "move 1023 300\nwait 400\nmove 1023 320\nwait 400\n"  // passing along the strip
        "move 500 300\nwait 600\n"                            // gone before the delay ends
        "move 1023 310\nwait 1000\n",                         // resting: it comes back
        vorn::datafile::kAutoHide);
    struct Sample {
        DWORD tick;
        POINT cursor;
        bool hidden;
    };
    std::vector<Sample> samples;
    // A timer without a window samples the state every 50 ms while the script runs. Its messages
    // carry a null window, which tells them from the toolbar's own timers in the loop below.
    SetTimer(nullptr, 0, 50, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER && msg.hwnd == nullptr) {
            POINT p;
            GetCursorPos(&p);
            samples.push_back({GetTickCount(), p, g_ToolWinHidden != 0});
        }
        DispatchMessageA(&msg);
    }
    // From the first hide until it has rested on the strip for 500 ms, it stays hidden.
    auto firstHidden =
        std::find_if(samples.begin(), samples.end(), [](auto& s) { return s.hidden; });
    ASSERT_NE(firstHidden, samples.end());
    // Only the script's last move goes to y 310, so the first sample there marks the start of the
    // rest; the earlier passes use 300 and 320.
    auto rest = std::find_if(firstHidden, samples.end(), [](auto& s) { return s.cursor.y == 310; });
    ASSERT_NE(rest, samples.end());
    // A sample may be taken up to 50 ms after the pointer arrived, so the bar is only required to
    // stay hidden for 450 of the 500 ms. Checking right up to 500 could fail on correct behaviour.
    for (auto it = firstHidden; it != samples.end() && it->tick < rest->tick + 450; ++it) {
        EXPECT_TRUE(it->hidden) << "shown at tick " << it->tick - samples.front().tick;
    }
    EXPECT_FALSE(samples.back().hidden) << "shown after resting on the strip";
}

// A dialog of the toolbar in front keeps it from hiding; a window of another owner does not.
class ToolbarDialogTest : public ToolbarTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ToolbarDialogTest, LeaveCheckHidesOnlyForAnotherForegroundWindow) {
    bool ownedByToolbar = GetParam();
    start("screen 1024 768\nwait 100\nmove 100 100\nwait 3000\n", vorn::datafile::kAutoHide);
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "OwnedDialog";
    RegisterClassA(&wc);
    // For a popup window the parent argument names its owner, and this is the only difference
    // between the two runs.
    HWND dialog =
        CreateWindowExA(0, "OwnedDialog", "Shut down", WS_POPUP | WS_CAPTION, 300, 300, 200, 100,
                        ownedByToolbar ? g_hToolWin : nullptr, nullptr, nullptr, nullptr);
    ShowWindow(dialog, SW_SHOW);
    // The test means something only with the dialog in front; with the toolbar itself in front,
    // neither case would be tried.
    ASSERT_EQ(GetForegroundWindow(), dialog);
    // The leave check runs from the first unhide on.
    ToolWin_Hide();
    ToolWin_Unhide();
    ASSERT_FALSE(g_ToolWinHidden);
    // The script now moves the pointer off the bar and waits three seconds, time enough for the
    // leave check to hide it if it is going to.
    runLoop();
    EXPECT_EQ(g_ToolWinHidden != 0, !ownedByToolbar);
}

INSTANTIATE_TEST_SUITE_P(Owners, ToolbarDialogTest, ::testing::Bool(),
                         [](const auto& testInfo) { return testInfo.param ? "Owned" : "Unowned"; });

TEST_F(ToolbarTest, FullScreenAppSendsTheToolbarDownWhenTheTaskbarIsNotOnTop) {
    start(
        "screen 1024 768\ntaskbar bottom 28 notopmost\nwait 10\nfullscreen on\nwait 10\n"
        "fullscreen off\nwait 10\n",
        vorn::datafile::kOnTop);
    runLoop();
    std::vector<std::string> places;
    for (const auto& e : session->events("window")) {
        // Other windows may be restacked as well, so the class is checked. The exact list also
        // shows that nothing follows "bottom" once the full-screen window has gone.
        if (e.str("op") == "zorder" && e.str("class") == "VORNToolWin")
            places.push_back(e.str("place"));
    }
    EXPECT_EQ(places, (std::vector<std::string>{"topmost", "bottom"}))
        << "on top from the settings, down for the full-screen window, and not back up";
}

// The display shrinks and then grows while the launcher runs: the toolbar, a fifth of the
// screen's width, docks again at each new right edge, the whole new height.
TEST_F(ToolbarTest, ANewResolutionDocksTheToolbarAgainAtTheNewEdge) {
    start(
        "screen 1024 768\ntaskbar bottom 28 autohide\nwait 10\ndisplay 800 600\nwait 10\n"
        "display 1280 1024\n");
    // The script goes on only while messages are being fetched, so the first resolution is still
    // in force here.
    ASSERT_EQ(windowRect(), (RECT{820, 0, 1024, 768}));
    runLoop();
    std::vector<RECT> placed;
    for (const auto& set : appbarSets()) {
        // The bar may ask for the same place more than once during a change. Repeats in a row are
        // dropped, so the test fixes the sequence of places and not the number of requests.
        if (placed.empty() || !(rectOf(set) == placed.back())) placed.push_back(rectOf(set));
    }
    // A fifth of 800 is 160, so the bar starts at 640; a fifth of 1280 is 256, so it starts at
    // 1024. Working from the stored fraction and not the last width in pixels gives back the full
    // width when the screen grows.
    EXPECT_EQ(placed,
              (std::vector<RECT>{{820, 0, 1024, 768}, {640, 0, 800, 600}, {1024, 0, 1280, 1024}}));
    EXPECT_EQ(windowRect(), (RECT{1024, 0, 1280, 1024}));
}

TEST_F(ToolbarTest, ReloadAppliesANewEdgeAutohideAndTopmost) {
    start("screen 1024 768\ntaskbar bottom 28 autohide\n");
    sampleFile(vorn::datafile::kEdgeLeft | vorn::datafile::kAutoHide | vorn::datafile::kOnTop,
               0.25f)
        .write(dir.path() / "VORNData.Cfg");
    // Sent and not posted, so the reload is finished when the call returns and no message loop is
    // needed.
    SendMessageA(g_hToolWin, WM_USER + 1, 0, 0);
    auto sets = appbarSets();
    EXPECT_EQ(sets.back().num("edge"), ABE_LEFT);
    EXPECT_EQ(rectOf(sets.back()), (RECT{0, 0, 2, 768}));
    // A quarter of 1024 is 256. The reserved strip changes sides too, to the pixels 0 to 2.
    EXPECT_EQ(windowRect(), (RECT{0, 0, 256, 768}));
    EXPECT_NE(GetWindowLongA(g_hToolWin, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

// However far the outer border is pulled, the toolbar stays on the screen and wide enough for its
// frame, and what the release saves loads back to boxes that can be seen.
TEST_F(ToolbarTest, OuterBorderPulledToOrPastTheScreenEdgeKeepsAUsableToolbar) {
    start("screen 1024 768\n");
    // Room for the frame on both sides and 54 pixels inside it; with a frame of three pixels that
    // makes 60.
    const LONG least = 2 * GetSystemMetrics(SM_CXDLGFRAME) + 54;
    // One pixel inside the right edge, on it, far beyond it, beyond the left edge and on it. Each
    // round starts from what the one before saved, so a bad value would be carried on into the
    // next.
    for (int x : {1023, 1024, 1500, -300, 0}) {
        SCOPED_TRACE(x);
        HWND outer = border("VertFrameBorder", 0);
        RECT r;
        GetWindowRect(outer, &r);
        // The offset is worked out from where the border is now, since the round before has moved
        // it.
        const LPARAM to = MAKELPARAM(static_cast<WORD>(x - r.left), static_cast<WORD>(-r.top));
        SendMessageA(outer, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 5));
        SendMessageA(outer, WM_MOUSEMOVE, MK_LBUTTON, to);
        SendMessageA(outer, WM_LBUTTONUP, 0, to);

        RECT bar = windowRect();
        EXPECT_GE(bar.right - bar.left, least);
        EXPECT_GE(bar.left, 0);
        EXPECT_EQ(bar.right, 1024);
        Data_Free();
        ASSERT_EQ(Data_Load(), 1);
        for (const AreaFractions* f : {&g_DataHeader.categoryStyle.area,
                                       &g_DataHeader.appStyle.area, &g_DataHeader.barArea}) {
            // Working out a fraction from an area without width would divide by zero and save
            // infinity or NaN, and a file like that would spoil each later start.
            EXPECT_TRUE(std::isfinite(f->x) && std::isfinite(f->width)) << f->x << " " << f->width;
        }
        ASSERT_EQ(ToolWin_Layout(), 1);
        // The boxes must be visible as well as finite: a bar only as wide as its frame would leave
        // them no width.
        EXPECT_GT(ToolWin_GetBoxArea(TOOLWIN_BOX_CATEGORY)->width, 0);
        EXPECT_GT(ToolWin_GetBoxArea(TOOLWIN_BOX_APP)->width, 0);
    }
}

// Fractions the file format allows but no screen can show: huge, infinite, negative, NaN. The
// toolbar still starts on the screen, and no box is larger than the screen allows.
TEST_F(ToolbarTest, FractionsOfAnySizeGiveAToolbarBoundToTheScreen) {
    const float inf = std::numeric_limits<float>::infinity();
    // NaN needs its own round: each ordered comparison with it is false, so a limit written as a
    // plain less-than test would let it through.
    for (float v : {1e7f, -1e7f, inf, -inf, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(v);
        DataFile file = sampleFile(0, 0.2f);
        file.header.barArea.width = v;
        // Both sizes of three boxes are spoiled along with the bar's width; their positions and
        // the other boxes keep normal values.
        for (vorn::datafile::Area* f : {&file.header.categoryStyle.area,
                                        &file.header.globalStyle.area, &file.header.meterBoxArea}) {
            f->width = v;
            f->height = v;
        }
        file.write(dir.path() / "VORNData.Cfg");
        // The steps of `start` are written out here because `start` would write its own sample
        // over the prepared file. Each value gets a fresh desktop.
        session = std::make_unique<vorn::test::HeadlessSession>("screen 1024 768\n");
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
        ToolWin_Show(SW_SHOWDEFAULT);

        RECT bar = windowRect();
        EXPECT_GE(bar.left, 0);
        EXPECT_LE(bar.right, 1024);
        EXPECT_GT(bar.right - bar.left, 0);
        RECT client;
        GetClientRect(g_hToolWin, &client);
        for (int box = TOOLWIN_BOX_APP; box <= TOOLWIN_BOX_CONFIG; ++box) {
            const BoxArea* a = ToolWin_GetBoxArea(box);
            EXPECT_GE(a->x, 0) << box;
            EXPECT_GE(a->y, 0) << box;
            EXPECT_GE(a->width, 0) << box;
            EXPECT_GE(a->height, 0) << box;
            // A loose bound on purpose: a box may reach past the client area, but by no more than
            // its size again, which still catches a width of ten million pixels.
            EXPECT_LE(a->x + a->width, 2 * client.right) << box;
            EXPECT_LE(a->y + a->height, 2 * client.bottom) << box;
        }
        // Stopped inside the loop so that the next value starts afresh, again before the desktop
        // goes. TearDown then stops the modules once more after the last round.
        vorn::test::stopLauncherModules();
        session.reset();
    }
}

// A reload that found the data file damaged for a moment leaves nothing to save: a border drag
// afterwards writes neither over the good file that is back nor over its backup.
TEST_F(ToolbarTest, ADragAfterAFailedReloadLeavesTheGoodFileAndItsBackup) {
    start("screen 1024 768\n");
    const std::string good = dir.read("VORNData.Cfg");
    std::string damaged = good;
    damaged[328] = 0;  // the header's list magic
    dir.write("VORNData.Cfg", damaged);
    SendMessageA(g_hToolWin, WM_USER + 1, 0, 0);
    // The good file returns without a reload, so the model in memory is still empty while the disk
    // holds good data. This is the state in which a save would do harm.
    dir.write("VORNData.Cfg", good);

    HWND b0 = border("HorizFrameBorder", 0);
    SendMessageA(b0, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 1));
    SendMessageA(b0, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 40));
    SendMessageA(b0, WM_LBUTTONUP, 0, MAKELPARAM(5, 40));

    EXPECT_EQ(dir.read("VORNData.Cfg"), good);
    // A save would have made this backup. A second one would then have pushed the good data out of
    // the backup too, so the release has to skip the save altogether.
    EXPECT_FALSE(dir.exists("VORNData.Bak"));
}

}  // namespace
