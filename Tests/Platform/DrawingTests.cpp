// GDI objects and the drawing calls on a window: stock objects, selection and deletion, the
// system colours and metrics, rectangles, lines, pixels, bevels and edges, by probing pixels.
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// SystemColoursAreTheClassicScheme ties these greys to the button face, shadow and light colours,
// so the bevel tests can use them as the system's own.
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kLight = RGB(223, 223, 223);

class DrawingTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        // The canvas starts white, so a white probe outside a shape means the drawing did not
        // touch that pixel.
        canvas = vorn::test::makeCanvas(64, 48, kWhite);
        hdc = GetDC(canvas);
    }
    void TearDown() override { ReleaseDC(canvas, hdc); }

    COLORREF at(int x, int y) const { return vorn::test::pixelAt(canvas, x, y); }

    HWND canvas = nullptr;
    HDC hdc = nullptr;
};

// Follows a handle through its life: DeleteObject reports success for a stock object yet leaves
// it, refuses an object that is selected, and frees it once it is not.
TEST_F(DrawingTest, StockObjectsSurviveDeletionAndSelectedObjectsCannotBeDeleted) {
    for (int i : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_GUI_FONT,
                  ANSI_VAR_FONT}) {
        HGDIOBJ stock = GetStockObject(i);
        ASSERT_NE(stock, nullptr) << i;
        EXPECT_EQ(GetStockObject(i), stock);
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_NE(GetObjectType(stock), 0u) << "still there";
    }
    EXPECT_EQ(GetStockObject(9), nullptr) << "no stock object has that number";

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // SelectObject returns what it replaces, which is how the brush is put back four steps later;
    // until then the device context holds it and deletion fails.
    HGDIOBJ previous = SelectObject(hdc, brush);
    EXPECT_EQ(previous, GetStockObject(WHITE_BRUSH)) << "a new DC holds the white brush";
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetObjectType(brush), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_EQ(SelectObject(hdc, previous), brush);
    EXPECT_TRUE(DeleteObject(brush));
    // Type 0 means the handle no longer names an object, so the second deletion must fail too.
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_FALSE(DeleteObject(brush));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HPEN pen = CreatePen(PS_SOLID, 2, RGB(9, 8, 7));
    LOGPEN lp{};
    // GetObjectA returns the number of bytes it wrote, so a full LOGPEN is the sign of success.
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnWidth.x, 2);
    EXPECT_EQ(lp.lopnColor, RGB(9, 8, 7));
    EXPECT_EQ(GetObjectType(hdc), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(SelectObject(hdc, reinterpret_cast<HGDIOBJ>(0x1234)), nullptr);
}

TEST_F(DrawingTest, SystemColoursAreTheClassicScheme) {
    struct Case {
        int index;
        COLORREF color;
    };
    const Case cases[] = {
        {COLOR_BTNFACE, kFace},
        {COLOR_BTNSHADOW, kShadow},
        {COLOR_BTNHIGHLIGHT, kWhite},
        {COLOR_3DDKSHADOW, kBlack},
        {COLOR_3DLIGHT, kLight},
        {COLOR_WINDOW, kWhite},
        {COLOR_WINDOWTEXT, kBlack},
        {COLOR_BTNTEXT, kBlack},
        {COLOR_HIGHLIGHT, RGB(0, 0, 128)},
        {COLOR_HIGHLIGHTTEXT, kWhite},
        {COLOR_GRAYTEXT, kShadow},
        {COLOR_DESKTOP, RGB(0, 128, 128)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetSysColor(c.index), c.color) << c.index;
        // The colour is checked twice, as a value and through the brush, and the brush must keep
        // its handle after a deletion.
        HBRUSH brush = GetSysColorBrush(c.index);
        LOGBRUSH lb{};
        ASSERT_EQ(GetObjectA(brush, sizeof lb, &lb), static_cast<int>(sizeof lb));
        EXPECT_EQ(lb.lbColor, c.color);
        EXPECT_TRUE(DeleteObject(brush));
        EXPECT_EQ(GetSysColorBrush(c.index), brush) << "system brushes are stock";
    }
    EXPECT_EQ(GetSysColorBrush(99), nullptr);
    // An unknown index gives 0, the same value as black, so only the null brush above tells the
    // two apart.
    EXPECT_EQ(GetSysColor(99), 0u);
}

TEST_F(DrawingTest, SystemMetrics) {
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CYSMICON), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024) << "the headless screen";
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    // An unknown metric gives 0.
    EXPECT_EQ(GetSystemMetrics(12345), 0);
}

TEST_F(DrawingTest, PatBltOperations) {
    struct Case {
        DWORD rop;
        COLORREF before;
        COLORREF after;
    };
    // DSTINVERT flips each channel, so (0, 255, 0) becomes (255, 0, 255). PATINVERT combines brush
    // and pixel by exclusive or, so painting the brush over its own colour leaves black.
    const Case cases[] = {
        {PATCOPY, kWhite, RGB(10, 20, 30)},   {BLACKNESS, kWhite, kBlack},
        {WHITENESS, kBlack, kWhite},          {DSTINVERT, RGB(0, 255, 0), RGB(255, 0, 255)},
        {PATINVERT, RGB(10, 20, 30), kBlack},
    };
    HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
    HGDIOBJ old = SelectObject(hdc, brush);
    for (const Case& c : cases) {
        SetPixel(hdc, 5, 5, c.before);
        // The neighbour gets the same colour first, so any spill past the one-pixel width shows.
        SetPixel(hdc, 6, 5, c.before);
        EXPECT_TRUE(PatBlt(hdc, 5, 5, 1, 1, c.rop)) << c.rop;
        EXPECT_EQ(at(5, 5), c.after) << c.rop;
        EXPECT_EQ(at(6, 5), c.before) << "the width is exclusive, " << c.rop;
    }
    EXPECT_FALSE(PatBlt(hdc, 0, 0, 1, 1, 0x00CC0020));  // SRCCOPY needs a source
    SelectObject(hdc, old);
    DeleteObject(brush);
}

TEST_F(DrawingTest, RectanglesFillFrameAndOutline) {
    // Right and bottom are exclusive: the last pixel filled is (19, 15).
    RECT r{10, 10, 20, 16};
    // A system colour may stand for a brush as its index plus one; the one keeps index 0 from
    // looking like a null handle.
    EXPECT_TRUE(FillRect(hdc, &r, reinterpret_cast<HBRUSH>(COLOR_BTNSHADOW + 1)));
    EXPECT_EQ(at(10, 10), kShadow);
    EXPECT_EQ(at(19, 15), kShadow);
    EXPECT_EQ(at(20, 15), kWhite);
    EXPECT_EQ(at(19, 16), kWhite);
    // Neither a small colour number nor a live handle, so the fill is refused.
    EXPECT_FALSE(FillRect(hdc, &r, reinterpret_cast<HBRUSH>(0x4321)));

    RECT frame{30, 10, 40, 20};
    FrameRect(hdc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(at(30, 10), kBlack);
    EXPECT_EQ(at(39, 19), kBlack);
    // The frame is one pixel thick, so the next pixel inwards keeps the background.
    EXPECT_EQ(at(31, 11), kWhite);

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, GetSysColorBrush(COLOR_HIGHLIGHT));
    // The pen draws the border and the brush fills the inside. The right and bottom edges are
    // again exclusive, so the far corner is (11, 39).
    Rectangle(hdc, 2, 30, 12, 40);
    EXPECT_EQ(at(2, 30), RGB(255, 0, 0));
    EXPECT_EQ(at(11, 39), RGB(255, 0, 0));
    EXPECT_EQ(at(5, 35), RGB(0, 0, 128));
    EXPECT_EQ(at(12, 39), kWhite);
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, 20, 30, 30, 40);
    EXPECT_EQ(at(25, 35), kWhite) << "a hollow brush leaves the inside";
    // Both old objects go back before the pen is deleted, since a selected pen cannot be.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
}

// The fresh device context draws with a black pen, so none is selected until the null pen at the
// end.
TEST_F(DrawingTest, LinesLeaveOutTheirLastPoint) {
    MoveToEx(hdc, 5, 40, nullptr);
    LineTo(hdc, 15, 40);
    EXPECT_EQ(at(5, 40), kBlack);
    EXPECT_EQ(at(14, 40), kBlack);
    EXPECT_EQ(at(15, 40), kWhite);
    POINT previous{};
    // The line stopped short of drawing (15, 40), yet the current position did move there, as the
    // returned point shows.
    MoveToEx(hdc, 30, 30, &previous);
    EXPECT_EQ(previous.x, 15);
    LineTo(hdc, 34, 34);
    // The middle of the diagonal from (30, 30) is drawn and its end point is not, as with the
    // straight line.
    EXPECT_EQ(at(32, 32), kBlack);
    EXPECT_EQ(at(34, 34), kWhite);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    MoveToEx(hdc, 40, 2, nullptr);
    LineTo(hdc, 50, 2);
    EXPECT_EQ(at(45, 2), kWhite);
}

// The corners and sides that tell the classic bevels apart.
struct BevelCase {
    const char* name;
    UINT state;
    // The colours run from the outer top left ring inwards and out again to the bottom right. For
    // the rectangle (4, 4, 44, 28) they are probed at (4, 4), (5, 5), (42, 26) and (43, 27).
    COLORREF outerTopLeft, innerTopLeft, innerBottomRight, outerBottomRight, face;
};

TEST_F(DrawingTest, FrameControlPushButtonsRaisedAndPushed) {
    const BevelCase cases[] = {
        {"Raised", DFCS_BUTTONPUSH, kWhite, kLight, kShadow, kBlack, kFace},
        {"Pushed", DFCS_BUTTONPUSH | DFCS_PUSHED, kShadow, kFace, kFace, kShadow, kFace},
    };
    for (const BevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        RECT r{4, 4, 44, 28};
        ASSERT_TRUE(DrawFrameControl(hdc, &r, DFC_BUTTON, c.state));
        EXPECT_EQ(at(4, 4), c.outerTopLeft);
        EXPECT_EQ(at(20, 4), c.outerTopLeft);
        EXPECT_EQ(at(5, 5), c.innerTopLeft);
        EXPECT_EQ(at(42, 26), c.innerBottomRight);
        EXPECT_EQ(at(43, 27), c.outerBottomRight);
        EXPECT_EQ(at(43, 4), c.outerBottomRight) << "the top right corner belongs to the shadow";
        EXPECT_EQ(at(20, 15), c.face);
        EXPECT_EQ(at(44, 28), kWhite);
    }
    // Only the kind of control is wrong here; the rectangle is a valid one.
    RECT r{0, 0, 10, 10};
    EXPECT_FALSE(DrawFrameControl(hdc, &r, DFC_CAPTION, 0));
}

TEST_F(DrawingTest, EdgesRaisedSunkenAndAdjusted) {
    // A raised edge has the light grey outside and the white inside, the reverse of the raised
    // push button above.
    const BevelCase cases[] = {
        {"Raised", EDGE_RAISED, kLight, kWhite, kShadow, kBlack, kFace},
        {"Sunken", EDGE_SUNKEN, kShadow, kBlack, kLight, kWhite, kFace},
    };
    for (const BevelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop because BF_ADJUST changes it.
        RECT r{4, 4, 44, 28};
        ASSERT_TRUE(DrawEdge(hdc, &r, c.state, BF_RECT | BF_MIDDLE | BF_ADJUST));
        EXPECT_EQ(at(4, 4), c.outerTopLeft);
        EXPECT_EQ(at(5, 5), c.innerTopLeft);
        EXPECT_EQ(at(42, 26), c.innerBottomRight);
        EXPECT_EQ(at(43, 27), c.outerBottomRight);
        EXPECT_EQ(at(20, 15), c.face);
        // BF_ADJUST takes the two rings off each side: 4 + 2 = 6, 44 - 2 = 42 and 28 - 2 = 26.
        RECT inside{6, 6, 42, 26};
        EXPECT_TRUE(EqualRect(&r, &inside));
    }
    // With BF_TOP alone the left column must stay white, although it lies inside the rectangle.
    RECT top{4, 34, 44, 44};
    DrawEdge(hdc, &top, EDGE_RAISED, BF_TOP);
    EXPECT_EQ(at(20, 34), kLight);
    EXPECT_EQ(at(4, 40), kWhite) << "no left side asked for";
}

TEST_F(DrawingTest, FocusRectangleIsDottedAndDrawingItTwiceTakesItAway) {
    RECT r{10, 10, 30, 20};
    // The dots invert what lies beneath, black on this white canvas, and every second pixel is
    // left out.
    DrawFocusRect(hdc, &r);
    EXPECT_EQ(at(10, 10), kBlack);
    EXPECT_EQ(at(11, 10), kWhite);
    EXPECT_EQ(at(12, 10), kBlack);
    EXPECT_EQ(at(15, 15), kWhite) << "only the outline";
    DrawFocusRect(hdc, &r);
    RECT all{0, 0, 64, 48};
    // Counts the whole canvas, so a single dot left over anywhere would show.
    EXPECT_EQ(vorn::test::countPixels(canvas, all, kWhite), 64 * 48);
}

}  // namespace
