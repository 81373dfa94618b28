// The trackbar: its range and position, a drag of the thumb from the script's pointer, paging
// beside the thumb with its repeat, the keys and the wheel, each move told to the parent as
// WM_HSCROLL with its TB_ code and TB_ENDTRACK when it is over.
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Win32.h"

namespace {

// Drives a trackbar through window messages and a scripted pointer, and checks both its position
// and what it tells its parent. The parent's window procedure turns each WM_HSCROLL into an entry
// of one log that outlives a single test. make() sets up the host, empties that log and creates
// both windows, so a test calls it before it sends anything. The tests then compare the log, in
// order, with the position the control reports.
struct Scroll {
    UINT code;
    int pos;  // the high word
    // Lets EXPECT_EQ compare single entries and whole logs by value.
    bool operator==(const Scroll&) const = default;
};

// The log is a function static because the window procedure has no fixture to reach. It keeps its
// entries from test to test until make() clears it.
std::vector<Scroll>& scrolls() {
    static std::vector<Scroll> log;
    return log;
}

LRESULT CALLBACK Parent_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_HSCROLL) {
        // The low word is the TB_ code. The high word is the position for the two thumb codes, and
        // the tests expect 0 there for the others.
        scrolls().push_back({LOWORD(wParam), HIWORD(wParam)});
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class TrackbarTest : public vorn::test::HeadlessTest {
protected:
    // A 200 by 30 trackbar at the top left of a popup at the screen's corner.
    void make() {
        // Time to let pass for the repeat.
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = "wait 600000\n", .keepEvents = true}));
        // Registers the trackbar's window class, which must exist before the CreateWindowExA call
        // below names it.
        InitCommonControls();
        scrolls().clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Parent_Proc;
        wc.lpszClassName = "TrackbarParent";
        // A class background may be a system colour index plus one, cast to a brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClassA(&wc);
        // With a borderless popup at 0, 0 and the trackbar at its corner, client and screen
        // coordinates are the same. The drag test relies on this when it puts thumb coordinates
        // into a pointer script.
        parent = CreateWindowExA(0, "TrackbarParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100,
                                 nullptr, nullptr, nullptr, nullptr);
        trackbar =
            CreateWindowExA(0, TRACKBAR_CLASSA, "Volume", WS_CHILD | WS_VISIBLE | TBS_NOTICKS, 0, 0,
                            200, 30, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(trackbar, nullptr);
    }
    LRESULT send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        return SendMessageA(trackbar, msg, wParam, lParam);
    }
    RECT thumb() {
        RECT r{};
        // The control fills the rectangle through the pointer carried in lParam.
        send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }
    int thumbCentre() {
        RECT r = thumb();
        return (r.left + r.right) / 2;
    }

    HWND parent = nullptr;
    HWND trackbar = nullptr;
};

TEST_F(TrackbarTest, TheRangeHoldsThePositionAndMovesTheThumb) {
    make();
    EXPECT_EQ(send(TBM_GETRANGEMIN), 0);
    EXPECT_EQ(send(TBM_GETRANGEMAX), 100);
    // MAKELONG puts the minimum in the low word and the maximum in the high word.
    send(TBM_SETRANGE, FALSE, MAKELONG(0, 4095));
    send(TBM_SETPOS, TRUE, 5000);
    EXPECT_EQ(send(TBM_GETPOS), 4095) << "kept inside the range";
    int right = thumbCentre();
    send(TBM_SETPOS, TRUE, -3);
    EXPECT_EQ(send(TBM_GETPOS), 0);
    int left = thumbCentre();
    send(TBM_SETPOS, TRUE, 2048);
    EXPECT_LT(left, thumbCentre());
    EXPECT_LT(thumbCentre(), right);
    // 4095 / 5 = 819.
    EXPECT_EQ(send(TBM_GETPAGESIZE), 819) << "a fifth of the range";
    // Lowering the maximum below the current position, 2048, pulls the position down to 1000.
    send(TBM_SETRANGEMAX, TRUE, 1000);
    EXPECT_EQ(send(TBM_GETPOS), 1000);
    EXPECT_TRUE(scrolls().empty()) << "the program's own changes are not told";

    // Painted: the thumb stands out of the button face.
    vorn::test::HeadlessSession::letTimePass(10);
    RECT r = thumb();
    // The thumb's corner is compared with a point near the trackbar's own corner, which the thumb
    // at the far end of the range does not cover.
    EXPECT_NE(vorn::test::pixelAt(trackbar, r.left, r.top), vorn::test::pixelAt(trackbar, 1, 1));
}

TEST_F(TrackbarTest, DraggingTheThumbTracksAndEndsWithItsPosition) {
    make();
    send(TBM_SETRANGE, FALSE, MAKELONG(0, 100));
    RECT r = thumb();
    int y = (r.top + r.bottom) / 2;
    int x = thumbCentre();
    // The host is replaced only now because the script needs the thumb's coordinates, known once
    // the trackbar exists. The second move and the release at x = 500 lie far outside the 200
    // pixel wide control.
    vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(vorn::host::HeadlessOptions{
        .script = "press " + std::to_string(x) + " " + std::to_string(y) + "\nmove " +
                  std::to_string(x + 50) + " " + std::to_string(y) + "\nmove 500 " +
                  std::to_string(y) + "\nrelease 500 " + std::to_string(y) + "\n",
        .keepEvents = true}));
    vorn::test::HeadlessSession::letTimePass(100);
    // Stops the test here if entries are missing, as the lines below index the log.
    ASSERT_GE(scrolls().size(), 4u);
    EXPECT_EQ(scrolls()[0].code, static_cast<UINT>(TB_THUMBTRACK));
    // Even if the thumb could travel the full 200 pixels, 50 of them would be a quarter of the
    // range, about 25.
    EXPECT_GT(scrolls()[0].pos, 20);
    EXPECT_EQ(scrolls()[1], (Scroll{TB_THUMBTRACK, 100})) << "held at the end of the range";
    EXPECT_EQ(scrolls()[2], (Scroll{TB_THUMBPOSITION, 100}));
    EXPECT_EQ(scrolls()[3], (Scroll{TB_ENDTRACK, 0}));
    EXPECT_EQ(send(TBM_GETPOS), 100);
    EXPECT_EQ(GetFocus(), trackbar) << "a click gives the focus";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TrackbarTest, AClickBesideTheThumbPagesTowardThePointerWhileHeld) {
    make();
    send(TBM_SETRANGE, FALSE, MAKELONG(0, 100));
    send(TBM_SETPOS, FALSE, 50);
    RECT r = thumb();
    int y = (r.top + r.bottom) / 2;
    // 195 is near the right end, beyond the thumb at 50. The page is 100 / 5 = 20, so the press
    // itself moves to 70 before any time passes.
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(195, y));
    EXPECT_EQ(send(TBM_GETPOS), 70);
    // The repeat goes on from 70 to 90 and then to 100, where the range stops it. That makes three
    // page codes and one TB_ENDTRACK, the four entries asked for below.
    vorn::test::HeadlessSession::letTimePass(1000);
    EXPECT_EQ(send(TBM_GETPOS), 100) << "repeating until the thumb reached the pointer";
    send(WM_LBUTTONUP, 0, MAKELPARAM(195, y));
    ASSERT_GE(scrolls().size(), 4u);
    EXPECT_EQ(scrolls()[0], (Scroll{TB_PAGEDOWN, 0}));
    EXPECT_EQ(scrolls().back(), (Scroll{TB_ENDTRACK, 0}));
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, y));
    // No time passes between press and release, so there is one page up, from 100 to 80, and no
    // repeat.
    send(WM_LBUTTONUP, 0, MAKELPARAM(2, y));
    EXPECT_EQ(send(TBM_GETPOS), 80);
}

TEST_F(TrackbarTest, KeysAndTheWheelStepAndEachMoveEnds) {
    make();
    send(TBM_SETRANGE, FALSE, MAKELONG(0, 100));
    send(TBM_SETPOS, FALSE, 50);
    struct KeyCase {
        WPARAM key;
        UINT code;
        LONG pos;
    };
    // Each position follows from the one before, starting at 50, so the order of the cases
    // matters.
    const KeyCase keys[] = {{VK_RIGHT, TB_LINEDOWN, 51}, {VK_DOWN, TB_LINEDOWN, 52},
                            {VK_LEFT, TB_LINEUP, 51},    {VK_UP, TB_LINEUP, 50},
                            {VK_NEXT, TB_PAGEDOWN, 70},  {VK_PRIOR, TB_PAGEUP, 50},
                            {VK_END, TB_BOTTOM, 100},    {VK_HOME, TB_TOP, 0}};
    for (const KeyCase& k : keys) {
        scrolls().clear();
        send(WM_KEYDOWN, k.key);
        send(WM_KEYUP, k.key);
        EXPECT_EQ(send(TBM_GETPOS), k.pos) << k.key;
        EXPECT_EQ(scrolls(), (std::vector<Scroll>{{k.code, 0}, {TB_ENDTRACK, 0}})) << k.key;
    }
    EXPECT_EQ(send(WM_GETDLGCODE), DLGC_WANTARROWS);

    send(TBM_SETPOS, FALSE, 50);
    scrolls().clear();
    // The wheel's delta is the signed high word of wParam, hence the cast of the negative value to
    // WORD.
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(send(TBM_GETPOS), 53) << "a notch toward the user: three lines up the range";
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(send(TBM_GETPOS), 53) << "half a notch waits for the other half";
    send(WM_MOUSEWHEEL, MAKEWPARAM(0, 60), 0);
    EXPECT_EQ(send(TBM_GETPOS), 50);
    // A whole notch moves three lines but is told as one line code and one TB_ENDTRACK. The first
    // half notch adds nothing to the log.
    EXPECT_EQ(scrolls(),
              (std::vector<Scroll>{
                  {TB_LINEDOWN, 0}, {TB_ENDTRACK, 0}, {TB_LINEUP, 0}, {TB_ENDTRACK, 0}}));
}

}  // namespace
