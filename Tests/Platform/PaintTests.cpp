// Painting: when WM_PAINT comes and to whom, update regions, erasing with the class brush,
// clipping of children, and device contexts on windows.
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kSecondFill = RGB(0, 0, 200);
constexpr COLORREF kGreen = RGB(0, 255, 0);
// Also the colour the tests expect where nothing has been painted, as in the cases without a brush
// and with a clipped child.
constexpr COLORREF kBlack = RGB(0, 0, 0);

struct Received {
    HWND hwnd;
    UINT msg;
};

std::vector<Received>& received() {
    static std::vector<Received> log;
    return log;
}

// How a test window answers WM_PAINT.
enum class Painting { Fill, Ignore, Default };
// Paint_Proc reads both settings when a message arrives, not when the window is made. A test can
// therefore create windows, change the settings, and only then pump.
Painting g_painting = Painting::Fill;
COLORREF g_fill = kRed;

LRESULT CALLBACK Paint_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT || msg == WM_ERASEBKGND || msg == WM_TIMER || msg == WM_USER) {
        // Logged before it is handled: the WM_ERASEBKGND that BeginPaint sends from inside a paint
        // thus stands after its WM_PAINT in the log.
        received().push_back({hwnd, msg});
    }
    if (msg == WM_PAINT && g_painting == Painting::Fill) {
        PAINTSTRUCT ps;
        // BeginPaint validates the window and limits hdc to what was invalid, so the fill of the
        // whole client area below changes only that part.
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH brush = CreateSolidBrush(g_fill);
        FillRect(hdc, &client, brush);
        // Every paint makes a brush of its own, which would stay allocated without this.
        DeleteObject(brush);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_PAINT && g_painting == Painting::Ignore) {
        // Returning without BeginPaint leaves the update region as it was, so the window is asked
        // to paint again.
        return 0;
    }
    // Under Default, DefWindowProcA takes the WM_PAINT: it validates the window and erases it with
    // the class brush if an erase is due.
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class PaintTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        received().clear();
        g_painting = Painting::Fill;
        g_fill = kRed;
    }

    static void registerClass(const char* name, HBRUSH background) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Paint_Proc;
        wc.hbrBackground = background;
        wc.lpszClassName = name;
        RegisterClassA(&wc);
    }

    static HWND window(DWORD style = WS_VISIBLE, HWND parent = nullptr,
                       RECT r = RECT{10, 10, 110, 90}, const char* cls = "PaintWin") {
        // The class is registered at its first use, without a brush. A test that wants a brush
        // must call registerClass under that name first, or it silently gets none. scratch only
        // takes the output of the lookup.
        if (!GetClassInfoA(nullptr, cls, &scratch)) registerClass(cls, nullptr);
        // The parent decides between child and popup, so callers pass visibility and clipping
        // only. The default rectangle gives a client area of 100 by 80, as a popup without a
        // border is all client area.
        style |= parent != nullptr ? WS_CHILD : WS_POPUP;
        return CreateWindowExA(0, cls, "Paint", style, r.left, r.top, r.right - r.left,
                               r.bottom - r.top, parent, nullptr, nullptr, nullptr);
    }

    // The windows WM_PAINT went to, in order.
    static std::vector<HWND> painted() {
        std::vector<HWND> order;
        for (const Received& r : received()) {
            if (r.msg == WM_PAINT) order.push_back(r.hwnd);
        }
        return order;
    }

    static bool paintPending(HWND hwnd = nullptr) {
        MSG msg;
        // PM_NOREMOVE and the filter on WM_PAINT make this a pure question. With a null window it
        // asks about all windows of the thread.
        return PeekMessageA(&msg, hwnd, WM_PAINT, WM_PAINT, PM_NOREMOVE) != 0;
    }

    static inline WNDCLASSA scratch{};
};

TEST(PaintOrderTest, PaintComesAfterPostedMessagesAndBeforeTimers) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session("wait 50\n");
    received().clear();
    g_painting = Painting::Fill;
    WNDCLASSA wc{};
    wc.lpfnWndProc = Paint_Proc;
    wc.lpszClassName = "OrderWin";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "OrderWin", "", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                                nullptr, nullptr, nullptr);
    SetTimer(hwnd, 1, 10, nullptr);
    // The timer is set before the message is posted and the window already owes a paint, so the
    // expected order comes from the kind of message and not from the order of the calls.
    PostMessageA(hwnd, WM_USER, 0, 0);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        DispatchMessageA(&msg);
        // The 10 ms timer would fire several times during the wait of 50. Stopping it at the first
        // tick leaves one WM_TIMER in the log.
        if (msg.message == WM_TIMER) KillTimer(hwnd, 1);
    }
    std::vector<UINT> order;
    for (const Received& r : received()) order.push_back(r.msg);
    // The erase comes from inside the paint's BeginPaint.
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_PAINT, WM_ERASEBKGND, WM_TIMER}));
}

TEST_F(PaintTest, ParentsPaintBeforeTheirChildrenAndHiddenWindowsNotAtAll) {
    HWND parent = window();
    HWND child = window(WS_VISIBLE, parent, RECT{5, 5, 25, 25});
    HWND grandchild = window(WS_VISIBLE, child, RECT{2, 2, 8, 8});
    HWND hidden = window(0, parent, RECT{30, 5, 50, 25});
    // The hidden window is invalidated explicitly, so its absence from the list is due to its
    // being hidden and not to a lack of anything to paint.
    InvalidateRect(hidden, nullptr, TRUE);
    session.pump();
    EXPECT_EQ(painted(), (std::vector<HWND>{parent, child, grandchild}));
    EXPECT_FALSE(paintPending()) << "each window validated by BeginPaint and EndPaint";
}

// A parent without WS_CLIPCHILDREN paints over a child that was made and painted after the
// parent's area became invalid, as a window shown before its controls does: the child paints
// again after it, with its colour on top.
TEST_F(PaintTest, AChildPaintedBeforeItsParentPaintsAgainAfterIt) {
    HWND parent = window();
    HWND child = window(WS_VISIBLE, parent, RECT{5, 5, 25, 25});
    // Paints the child alone, in red, while its parent still owes a paint.
    ASSERT_TRUE(UpdateWindow(child));
    EXPECT_EQ(painted(), (std::vector<HWND>{child}));
    received().clear();
    // From here both windows fill with another colour, so the pixel read below cannot be left over
    // from the child's first paint.
    g_fill = kSecondFill;
    session.pump();
    EXPECT_EQ(painted(), (std::vector<HWND>{parent, child}));
    EXPECT_EQ(vorn::test::pixelAt(child, 3, 3), kSecondFill);
    EXPECT_FALSE(paintPending());
}

TEST_F(PaintTest, UpdateRegionsCollectAndValidationRemovesThem) {
    // An empty invalid list stands for a call with a null rectangle, and a null valid skips the
    // validation. expected is what GetUpdateRect must report, in client coordinates.
    struct Case {
        const char* name;
        std::vector<RECT> invalid;
        const RECT* valid;
        RECT expected;  // empty: nothing to paint
    };
    static const RECT kMiddle{20, 20, 40, 40};
    static const RECT kAll{0, 0, 100, 80};
    // GetUpdateRect gives the bounds of the region: the two rectangles of UnionOfTwo come out as
    // 5, 5 to 60, 50, gap included. In ValidatedPart, taking rows 20 to 40 from rows 20 to 60
    // leaves 40 to 60.
    const Case cases[] = {
        {"OneRect", {{5, 5, 15, 15}}, nullptr, {5, 5, 15, 15}},
        {"UnionOfTwo", {{5, 5, 15, 15}, {30, 40, 60, 50}}, nullptr, {5, 5, 60, 50}},
        {"CutToTheClientArea", {{90, 70, 200, 200}}, nullptr, {90, 70, 100, 80}},
        {"NullIsEverything", {}, nullptr, {0, 0, 100, 80}},
        {"ValidatedPart", {{20, 20, 40, 60}}, &kMiddle, {20, 40, 40, 60}},
        {"ValidatedWhole", {{20, 20, 40, 40}}, &kAll, {0, 0, 0, 0}},
    };
    HWND hwnd = window();
    // A new window is invalid as a whole. Painting it first lets each case start from an empty
    // region.
    session.pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.invalid.empty()) InvalidateRect(hwnd, nullptr, FALSE);
        for (const RECT& r : c.invalid) InvalidateRect(hwnd, &r, FALSE);
        if (c.valid != nullptr) ValidateRect(hwnd, c.valid);
        // Starting from -1 shows that the rectangle is written even when there is nothing to
        // paint, where it must become all zeros.
        RECT update{-1, -1, -1, -1};
        BOOL any = GetUpdateRect(hwnd, &update, FALSE);
        EXPECT_EQ(any, !IsRectEmpty(&c.expected));
        EXPECT_TRUE(EqualRect(&update, &c.expected))
            << update.left << "," << update.top << "," << update.right << "," << update.bottom;
        EXPECT_EQ(paintPending(hwnd), !IsRectEmpty(&c.expected));
        // Removes what the case left, or it would be joined to the next one's region.
        ValidateRect(hwnd, nullptr);
    }
}

TEST_F(PaintTest, AWindowThatIgnoresPaintIsAskedAgainAndDefWindowProcValidates) {
    g_painting = Painting::Ignore;
    window();
    MSG msg;
    // PM_REMOVE does not use up a WM_PAINT: the message comes from the update region, and as long
    // as nobody validates that, each peek finds it again.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
        DispatchMessageA(&msg);
    }
    g_painting = Painting::Default;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageA(&msg);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    // Three paints that were ignored and the one DefWindowProcA handled.
    EXPECT_EQ(painted().size(), 4u);
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceOnlyWhatIsInvalid) {
    HWND hwnd = window();
    HWND child = window(WS_VISIBLE, hwnd, RECT{5, 5, 25, 25});
    // No message loop runs in this test. The paints reach the windows from inside UpdateWindow,
    // which goes on to the invalid child after the window itself.
    ASSERT_TRUE(UpdateWindow(hwnd));
    EXPECT_EQ(painted(), (std::vector<HWND>{hwnd, child})) << "sent, not queued";
    received().clear();
    UpdateWindow(hwnd);
    EXPECT_TRUE(painted().empty());
    // The corner ends at 3 and the child starts at 5, so the two do not meet and only the parent
    // is sent a paint.
    RECT corner{0, 0, 3, 3};
    InvalidateRect(hwnd, &corner, FALSE);
    UpdateWindow(hwnd);
    EXPECT_EQ(painted(), (std::vector<HWND>{hwnd})) << "the child lies elsewhere";
    EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(0x7777)));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(PaintTest, EraseComesOnlyWhenAskedAndPaintSeesWhetherItWasDone) {
    struct Case {
        const char* name;
        BOOL erase;
        bool erased;
    };
    const Case cases[] = {{"InvalidateWithErase", TRUE, true}, {"InvalidateWithout", FALSE, false}};
    HWND hwnd = window();
    session.pump();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received().clear();
        InvalidateRect(hwnd, nullptr, c.erase);
        PAINTSTRUCT ps;
        // Called straight from the test rather than from Paint_Proc, so that ps can be inspected
        // and the log holds nothing but a possible erase.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        bool sent = !received().empty() && received().front().msg == WM_ERASEBKGND;
        EXPECT_EQ(sent, c.erased);
        // DefWindowProcA answers 0 without a class brush: the paint must erase itself.
        EXPECT_EQ(ps.fErase, c.erased ? TRUE : FALSE);
    }
    // GetUpdateRect can do the erase ahead of the paint; the paint then owes none.
    InvalidateRect(hwnd, nullptr, TRUE);
    received().clear();
    RECT update;
    // TRUE asks for the erase at once, which is the single message logged. The region itself
    // stays, as the next call shows.
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, TRUE));
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].msg, static_cast<UINT>(WM_ERASEBKGND));
    EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE)) << "still owed its paint";
    received().clear();
    session.pump();
    ASSERT_FALSE(received().empty());
    // WM_PAINT is logged before its BeginPaint runs, so a second erase would follow it and be the
    // last entry instead.
    EXPECT_EQ(received().back().msg, static_cast<UINT>(WM_PAINT)) << "without a second erase";
}

TEST_F(PaintTest, DefaultEraseFillsWithTheClassBrush) {
    struct Case {
        const char* name;
        HBRUSH brush;
        COLORREF expected;
    };
    // A class can name a system colour in place of a brush handle. The colour's index is raised by
    // one because an index of 0 would otherwise look like no brush at all.
    const Case cases[] = {
        {"SystemColourPlusOne", reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1), RGB(0, 0, 128)},
        {"ButtonFace", reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), RGB(192, 192, 192)},
        {"SolidBrush", CreateSolidBrush(RGB(12, 34, 56)), RGB(12, 34, 56)},
        {"StockBrush", static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)), RGB(255, 255, 255)},
        {"NoBrush", nullptr, kBlack},
    };
    g_painting = Painting::Default;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each brush needs a class of its own, since a name that is already registered would keep
        // the brush of the earlier case.
        std::string cls = "EraseWin" + std::to_string(n++);
        registerClass(cls.c_str(), c.brush);
        HWND hwnd = window(WS_VISIBLE, nullptr, RECT{0, 0, 40, 30}, cls.c_str());
        session.pump();
        // The window is 40 by 30, so 0, 0 and 39, 29 are its first and last pixels, and 40, 0 is
        // the first one outside.
        EXPECT_EQ(vorn::test::pixelAt(hwnd, 0, 0), c.expected);
        EXPECT_EQ(vorn::test::pixelAt(hwnd, 39, 29), c.expected);
        EXPECT_EQ(vorn::test::pixelAt(hwnd, 40, 0), CLR_INVALID);
    }
}

TEST_F(PaintTest, PaintingReachesOnlyTheUpdateRegion) {
    HWND hwnd = window();
    session.pump();
    g_fill = kGreen;
    // The right and bottom edges do not belong to the rectangle: it covers columns 10 to 29 and
    // rows 20 to 24, which makes the 100 green pixels counted below.
    RECT part{10, 20, 30, 25};
    InvalidateRect(hwnd, &part, FALSE);
    session.pump();
    RECT client{0, 0, 100, 80};
    EXPECT_EQ(vorn::test::countPixels(hwnd, client, kGreen), 20 * 5);
    EXPECT_EQ(vorn::test::pixelAt(hwnd, 10, 20), kGreen);
    EXPECT_EQ(vorn::test::pixelAt(hwnd, 9, 20), kRed);
    // Column 30 is the first one past the rectangle, in its last row; it keeps the red of the
    // first paint.
    EXPECT_EQ(vorn::test::pixelAt(hwnd, 30, 24), kRed);
}

TEST_F(PaintTest, ParentDrawingSkipsChildrenOnlyWithClipChildren) {
    struct Case {
        const char* name;
        DWORD parentStyle;
        DWORD childStyle;
        COLORREF underChild;
    };
    // Black means that the parent's fill left the child's area alone, as neither window has a
    // class brush to erase with. A hidden child takes no area from its parent's drawing.
    const Case cases[] = {
        {"ClipChildren", WS_CLIPCHILDREN, WS_VISIBLE, kBlack},
        {"NoClipping", 0, WS_VISIBLE, kRed},
        {"HiddenChildIsNotClipped", WS_CLIPCHILDREN, 0, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received().clear();
        HWND parent = window(WS_VISIBLE | c.parentStyle);
        // The child paints nothing, so its pixels show what the parent left there.
        g_painting = Painting::Fill;
        HWND child = window(c.childStyle, parent, RECT{20, 20, 40, 40});
        // The procedure is replaced before the first paint is dispatched, so the child never runs
        // the fill in Paint_Proc.
        SetWindowLongPtrA(child, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
        session.pump();
        // The point 30, 30 lies inside the child's square from 20 to 40, and 10, 10 lies outside
        // it as the control.
        EXPECT_EQ(vorn::test::pixelAt(parent, 30, 30), c.underChild);
        EXPECT_EQ(vorn::test::pixelAt(parent, 10, 10), kRed);
        // Destroying the parent takes the child along, so the next case's windows at the same
        // place do not share the screen with these.
        DestroyWindow(parent);
    }
}

TEST_F(PaintTest, ShowingInvalidatesAndHidingAChildUncoversItsParent) {
    HWND parent = window();
    HWND child = window(0, parent, RECT{20, 20, 40, 40});
    session.pump();
    received().clear();
    // Showing must invalidate the child alone; the parent is not painted again for it.
    ShowWindow(child, SW_SHOW);
    session.pump();
    EXPECT_EQ(painted(), (std::vector<HWND>{child}));
    received().clear();
    ShowWindow(child, SW_HIDE);
    RECT update;
    // Hiding hands the child's rectangle to the parent as its update region, and no more than
    // that.
    ASSERT_TRUE(GetUpdateRect(parent, &update, FALSE));
    RECT expected{20, 20, 40, 40};
    EXPECT_TRUE(EqualRect(&update, &expected));
    session.pump();
    EXPECT_EQ(painted(), (std::vector<HWND>{parent}));
}

// A border dragged across a box of buttons, as the toolbar's frame borders are: where it was,
// the parent, the box and the button inside the box paint themselves again.
TEST_F(PaintTest, AMovedChildLeavesNothingOnTheWindowsItUncovers) {
    constexpr COLORREF kBlue = RGB(0, 0, 255);
    // Each window is painted by its class brush alone, so the colour of a pixel tells which window
    // painted it last.
    g_painting = Painting::Default;
    registerClass("ParentRed", CreateSolidBrush(kRed));
    registerClass("BoxGreen", CreateSolidBrush(kGreen));
    registerClass("ButtonBlue", CreateSolidBrush(kBlue));
    registerClass("BorderBlack", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    HWND parent = window(WS_VISIBLE | WS_CLIPCHILDREN, nullptr, RECT{0, 0, 200, 100}, "ParentRed");
    HWND box = window(WS_VISIBLE | WS_CLIPCHILDREN, parent, RECT{10, 10, 110, 90}, "BoxGreen");
    window(WS_VISIBLE, box, RECT{10, 10, 60, 60}, "ButtonBlue");
    // The border is a sibling of the box, not its child, and covers columns 30 and 31 over the
    // whole height. The button lies one level deeper, at 20 to 70 in the parent.
    HWND border = window(WS_VISIBLE, parent, RECT{30, 0, 32, 100}, "BorderBlack");
    session.pump();
    ASSERT_EQ(vorn::test::pixelAt(parent, 31, 40), kBlack) << "the border lies over the button";

    struct Probe {
        const char* what;
        POINT at;  // in the parent
        COLORREF expected;
    };
    // The first three probes lie in column 31, where the border was: above the box at row 5, below
    // the button but inside the box at row 85, and on the button at row 40.
    const Probe probes[] = {
        {"the parent", {31, 5}, kRed},
        {"the box", {31, 85}, kGreen},
        {"the button in the box", {31, 40}, kBlue},
        {"the border where it went", {151, 40}, kBlack},
    };
    // The move must invalidate through the tree. Repainting the parent alone would not restore the
    // box and the button, because WS_CLIPCHILDREN keeps its drawing off them.
    MoveWindow(border, 150, 0, 2, 100, TRUE);
    session.pump();
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(vorn::test::pixelAt(parent, p.at.x, p.at.y), p.expected);
    }
}

TEST_F(PaintTest, DeviceContextsOnWindowsDrawAtOnceAndAreReleasedOnce) {
    HWND parent = window();
    HWND child = window(WS_VISIBLE, parent, RECT{20, 20, 40, 40});
    session.pump();
    HDC hdc = GetDC(child);
    ASSERT_NE(hdc, nullptr);
    // No paint is involved here: the pixel can be read back at once, before any message is
    // handled.
    EXPECT_EQ(SetPixel(hdc, 0, 0, kGreen), kGreen);
    // The child is 20 wide, so x 20 is the first column outside it, though still inside the
    // parent.
    EXPECT_EQ(SetPixel(hdc, 20, 0, kGreen), CLR_INVALID) << "outside the child";
    EXPECT_EQ(GetPixel(hdc, 0, 0), kGreen);
    EXPECT_EQ(ReleaseDC(child, hdc), 1);
    // The first release ended the handle's use, so the second one must report 0 and not release
    // anything.
    EXPECT_EQ(ReleaseDC(child, hdc), 0);
    EXPECT_EQ(vorn::test::pixelAt(parent, 20, 20), kGreen) << "the child lies in its parent";
    EXPECT_EQ(vorn::test::pixelAt(child, 0, 0), kGreen);

    // A null window asks for the screen. Such a context serves for measuring text, and a pixel set
    // on it is refused.
    HDC screen = GetDC(nullptr);
    TEXTMETRICA tm;
    EXPECT_TRUE(GetTextMetricsA(screen, &tm)) << "a screen DC measures";
    EXPECT_EQ(SetPixel(screen, 0, 0, kGreen), CLR_INVALID) << "and draws nowhere";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
