// The system DPI: where it comes from (the script's dpi setting, on X11 Xft.dpi or the screen's
// size), what reports it (GetDeviceCaps, GetDpiForSystem), and what grows with it as on
// Windows: the icon, caption and scroll bar metrics, the stock fonts, the stock icons, message
// boxes and check marks. Borders and 3-D edges stay one-pixel lines.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Gdi/IconTable.h"
#include "Platform/Host/Headless/Script.h"
#include "Platform/Host/Linux/DesktopDpi.h"
#include "Platform/Win32.h"

namespace {

// A dpi line after a wait line does not parse, so the setting goes in front of whatever else a
// test wants: dpiScript(192, "wait 100\n") gives "dpi 192\nwait 100\n".
std::string dpiScript(int dpi, const std::string& rest = "") {
    return "dpi " + std::to_string(dpi) + "\n" + rest;
}

// Asks the screen's device context rather than a window's, so it needs a running session and
// reports that session's DPI.
int logPixelsY() {
    HDC hdc = GetDC(nullptr);
    int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    ReleaseDC(nullptr, hdc);
    return dpi;
}

struct MetricCase {
    int index;
    const char* name;
    // The columns are not plain multiples of this one. A caption of 19 is 18 plus a one-pixel
    // line, and only the 18 grows: 27 + 1 = 28 at 144 and 36 + 1 = 37 at 192. Halves round up, as
    // in 75 * 1.5 = 112.5, which becomes 113.
    int at96;
    int at144;
    int at192;
};

// What Windows' standard scheme measures at 100, 150 and 200 per cent.
const MetricCase kMetrics[] = {
    {SM_CXICON, "SM_CXICON", 32, 48, 64},
    {SM_CYICON, "SM_CYICON", 32, 48, 64},
    {SM_CXSMICON, "SM_CXSMICON", 16, 24, 32},
    {SM_CYSMICON, "SM_CYSMICON", 16, 24, 32},
    {SM_CXICONSPACING, "SM_CXICONSPACING", 75, 113, 150},
    {SM_CYCAPTION, "SM_CYCAPTION", 19, 28, 37},
    {SM_CYSMCAPTION, "SM_CYSMCAPTION", 15, 22, 29},
    {SM_CYMENU, "SM_CYMENU", 19, 28, 37},
    {SM_CXVSCROLL, "SM_CXVSCROLL", 16, 24, 32},
    {SM_CYHSCROLL, "SM_CYHSCROLL", 16, 24, 32},
    {SM_CYVTHUMB, "SM_CYVTHUMB", 16, 24, 32},
    {SM_CXSIZE, "SM_CXSIZE", 18, 27, 36},
    {SM_CXFRAME, "SM_CXFRAME", 4, 6, 8},
    {SM_CXMENUCHECK, "SM_CXMENUCHECK", 13, 20, 26},
    // The lines of borders and edges are one pixel at every DPI.
    {SM_CXBORDER, "SM_CXBORDER", 1, 1, 1},
    {SM_CXEDGE, "SM_CXEDGE", 2, 2, 2},
    {SM_CXDLGFRAME, "SM_CXDLGFRAME", 3, 3, 3},
    {SM_CMOUSEBUTTONS, "SM_CMOUSEBUTTONS", 3, 3, 3},
};

TEST(SystemDpiTest, TheMetricsAndTheDeviceCapsFollowTheScriptsDpi) {
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        // Declared before the session, so it is destroyed after it.
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(dpiScript(dpi));
        EXPECT_EQ(logPixelsY(), dpi);
        HDC hdc = GetDC(nullptr);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), dpi);
        // The screen keeps its pixels at every DPI; only its size in millimetres changes. 1024
        // pixels are 271 mm at 96 dpi and 135 mm at 192.
        EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 1024);
        EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 768);
        EXPECT_EQ(GetDeviceCaps(hdc, BITSPIXEL), 32);
        // The screen's width in millimetres at that many dots per inch.
        EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), static_cast<int>(std::lround(1024 * 25.4 / dpi)));
        ReleaseDC(nullptr, hdc);
        EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 0) << "no device context, no answer";
        EXPECT_EQ(GetDpiForSystem(), static_cast<UINT>(dpi));
        HWND window = vorn::test::makeCanvas(10, 10, RGB(0, 0, 0));
        EXPECT_EQ(GetDpiForWindow(window), static_cast<UINT>(dpi));
        EXPECT_EQ(GetDpiForWindow(nullptr), 0u);
        for (const MetricCase& c : kMetrics) {
            // Every DPI other than 96 and 144 falls through to the last column, so a new value in
            // the loop's list needs a column and a branch of its own.
            int expected = dpi == 96 ? c.at96 : dpi == 144 ? c.at144 : c.at192;
            EXPECT_EQ(GetSystemMetrics(c.index), expected) << c.name;
        }
    }
}

TEST(SystemDpiTest, WithoutADpiSettingTheDesktopHas96) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    EXPECT_EQ(logPixelsY(), 96);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
}

// A screen line may stand before the dpi line, a wait line may not. The number may be hexadecimal
// (0x60 is 96), 23 and 481 are out of range, and a missing or a second number is an error.
TEST(SystemDpiTest, TheDpiSettingComesFirstAndWithinItsRange) {
    struct Case {
        const char* script;
        std::optional<int> dpi;  // nothing: the script does not parse
    };
    const Case cases[] = {
        {"dpi 192\n", 192},         {"screen 800 600\ndpi 120\nwait 10\n", 120},
        {"dpi 0x60\n", 96},         {"wait 10\ndpi 192\n", std::nullopt},
        {"dpi 23\n", std::nullopt}, {"dpi 481\n", std::nullopt},
        {"dpi\n", std::nullopt},    {"dpi 96 96\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        if (c.dpi) {
            EXPECT_EQ(vorn::host::parseScript(c.script).dpi, *c.dpi);
        } else {
            EXPECT_THROW(vorn::host::parseScript(c.script), vorn::host::ScriptError);
        }
    }
}

TEST(SystemDpiTest, MulDivRoundsHalfAwayFromZeroAndFailsWithMinusOne) {
    struct Case {
        int number, numerator, denominator, expected;
    };
    // 8 * 96 / 72 is 10.67 and gives 11; 5 / -2 is -2.5 and gives -3. The product needs more than
    // 32 bits: 0x40000000 * 4 is 2^32, which divided by 4 fits again, but divided by 2 is 2^31,
    // one more than an int holds, and so fails. Division by zero fails the same way.
    const Case cases[] = {
        {8, 96, 72, 11},
        {8, 192, 72, 21},
        {9, 120, 72, 15},
        {1, 3, 2, 2},
        {-1, 3, 2, -2},
        {3, -1, 2, -2},
        {-3, -1, 2, 2},
        {5, 1, -2, -3},
        {10, 0, 3, 0},
        {7, 1, 0, -1},
        {0x40000000, 4, 2, -1},
        {0x40000000, 4, 4, 0x40000000},
        {-0x7FFFFFFF, 2, 2, -0x7FFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
            << c.number << " * " << c.numerator << " / " << c.denominator;
    }
}

// The stock font's height and its cell as drawn, at one DPI.
struct FontHeights {
    // A negative height asks for a character height without the internal leading, while tmHeight
    // is the whole cell. The two are therefore never compared with each other.
    LONG lfHeight = 0;
    LONG tmHeight = 0;
    LONG pointsFontHeight = 0;  // CreateFont of 8 points, as a program scales them
};

// The session lives only as long as the call, so everything is measured in here and only plain
// numbers leave.
FontHeights guiFontAt(int dpi) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(dpiScript(dpi));
    FontHeights heights;
    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    LOGFONTA lf{};
    GetObjectA(gui, sizeof lf, &lf);
    heights.lfHeight = lf.lfHeight;
    HDC hdc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, gui);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    heights.tmHeight = tm.tmHeight;
    // The usual points to pixels formula: 8 points give -11 at 96 dpi and -21 at 192, the same
    // heights the stock font is expected to have.
    HFONT points = CreateFontA(-MulDiv(8, GetDeviceCaps(hdc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL,
                               0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    SelectObject(hdc, points);
    GetTextMetricsA(hdc, &tm);
    heights.pointsFontHeight = tm.tmHeight;
    // The first font goes back before the delete, because a font must not be deleted while a
    // device context has it selected. The stock font is not deleted at all.
    SelectObject(hdc, old);
    DeleteObject(points);
    ReleaseDC(nullptr, hdc);
    return heights;
}

TEST(SystemDpiTest, TheGuiFontIsEightPointsAtEachDpiInOneProcess) {
    // One stock handle for the process's life; its height follows each session's DPI.
    FontHeights at96 = guiFontAt(96);
    FontHeights at192 = guiFontAt(192);
    // Going back to 96 shows that the height of the 192 session does not stick to the shared
    // handle.
    FontHeights again = guiFontAt(96);
    EXPECT_EQ(at96.lfHeight, -11);
    EXPECT_EQ(at192.lfHeight, -21);
    EXPECT_EQ(again.lfHeight, -11);
    EXPECT_EQ(again.tmHeight, at96.tmHeight);
    // Heights are rounded to whole pixels at each DPI (11 and 21, not 22), so the cell need not
    // double exactly.
    EXPECT_NEAR(at192.tmHeight, 2 * at96.tmHeight, 2)
        << at96.tmHeight << " then " << at192.tmHeight;
    EXPECT_EQ(at96.pointsFontHeight, at96.tmHeight);
    EXPECT_EQ(at192.pointsFontHeight, at192.tmHeight);
}

TEST(SystemDpiTest, TheSystemFontAndItsDialogUnitsDouble) {
    LONG units[2] = {};
    for (int i = 0; i < 2; ++i) {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(dpiScript(i == 0 ? 96 : 192));
        // The low word holds the average character width and the high word the height. The width
        // is a rounded average, hence the tolerance of one below, while the height must double
        // exactly.
        units[i] = GetDialogBaseUnits();
    }
    EXPECT_EQ(HIWORD(units[0]), 16);
    EXPECT_EQ(HIWORD(units[1]), 32);
    EXPECT_NEAR(LOWORD(units[1]), 2 * LOWORD(units[0]), 1);
}

TEST(SystemDpiTest, StockIconsComeAtTheSystemsIconSizes) {
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(dpiScript(dpi));
        HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
        const vorn::gdi::Icon* found = vorn::gdi::findIcon(icon);
        // Asserted, not expected, since the pointer is followed on the next lines.
        ASSERT_NE(found, nullptr);
        int large = dpi == 96 ? 32 : 64;
        EXPECT_EQ(found->images.front().width, large);
        // Painted at each size, the small one among them, not scaled from the large.
        bool small = false;
        for (const vorn::gdi::IconImage& image : found->images) small |= image.width == large / 2;
        EXPECT_TRUE(small);
        // At 80 pixels the canvas is wider than the largest icon, 64, so a picture drawn too large
        // would show beyond its limit.
        HWND canvas = vorn::test::makeCanvas(80, 80, RGB(0, 255, 0));
        HDC hdc = GetDC(canvas);
        ASSERT_TRUE(DrawIcon(hdc, 0, 0, icon));
        ReleaseDC(canvas, hdc);
        RECT drawn = vorn::test::inkBox(canvas, RECT{0, 0, 80, 80}, RGB(0, 255, 0));
        EXPECT_LE(drawn.right, large);
        // Together with the line above, the right edge must lie within 25 to 32 at 96 dpi and 49
        // to 64 at 192. A 32-pixel picture drawn on the 192 dpi desktop would fail here.
        EXPECT_GT(drawn.right, large * 3 / 4) << "DrawIcon draws it at SM_CXICON";
    }
}

// The message box's parts while it is open, measured from a timer inside its loop.
struct BoxParts {
    RECT icon{};
    RECT ok{};
};
// Global because a timer procedure gets no pointer of the caller's to write through.
BoxParts g_box;
void CALLBACK MeasureBox(HWND, UINT, UINT_PTR timer, DWORD) {
    // Killed first, so that the box is measured once.
    KillTimer(nullptr, timer);
    // The box is found by its title alone, which must match the one the test gives to MessageBoxA.
    HWND box = FindWindowA(nullptr, "Sizes");
    GetWindowRect(GetDlgItem(box, 0x0014), &g_box.icon);
    GetWindowRect(GetDlgItem(box, IDOK), &g_box.ok);
}

TEST(SystemDpiTest, AMessageBoxShowsTheSystemsIconAndButtonsTwiceAsLarge) {
    BoxParts at[2];
    for (int i = 0; i < 2; ++i) {
        vorn::test::TempDir dir;
        vorn::test::HeadlessSession session(dpiScript(i == 0 ? 96 : 192, "wait 100\n"));
        // Cleared for each round: if the timer never fires, the sizes come out as zero instead of
        // the previous round's.
        g_box = BoxParts();
        // Set before the box opens, because MessageBoxA does not return until the box is closed.
        // With no window of its own, the timer is dispatched by the box's message loop.
        SetTimer(nullptr, 0, 50, MeasureBox);
        EXPECT_EQ(MessageBoxA(nullptr, "Text", "Sizes", MB_OK | MB_ICONEXCLAMATION), IDOK);
        at[i] = g_box;
    }
    EXPECT_EQ(at[0].icon.right - at[0].icon.left, 32);
    EXPECT_EQ(at[1].icon.right - at[1].icon.left, 64);
    EXPECT_EQ(at[0].ok.bottom - at[0].ok.top, 23);
    EXPECT_EQ(at[1].ok.bottom - at[1].ok.top, 46);
    EXPECT_GE(at[1].ok.right - at[1].ok.left, 150);
}

TEST(SystemDpiTest, ACheckBoxMarkIsTheMenuChecksSizeWithItsTickScaledWhole) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session(dpiScript(192));
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    // A window class takes a system colour as its index plus one.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "DpiChecks";
    RegisterClassA(&wc);
    HWND parent = CreateWindowExA(0, "DpiChecks", "Checks", WS_POPUP | WS_VISIBLE, 0, 0, 200, 60,
                                  nullptr, nullptr, nullptr, nullptr);
    HWND check = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 0, 0,
                                 200, 40, parent, nullptr, nullptr, nullptr);
    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    // Lets the pending paint messages run before pixels are read.
    session.pump();
    constexpr COLORREF kFace = RGB(192, 192, 192);
    RECT mark = vorn::test::inkBox(check, RECT{0, 0, 60, 40}, kFace);
    // The 13 pixels of 96 dpi, doubled.
    EXPECT_EQ(mark.right - mark.left, 26);
    EXPECT_EQ(mark.bottom - mark.top, 26);
    // Inside its two one-pixel lines, the tick of 96 dpi in blocks of two by two pixels.
    RECT interior{mark.left + 2, mark.top + 2, mark.right - 2, mark.bottom - 2};
    // The interior is 26 - 4 = 22 pixels square. The tick has 21 pixels at 96 dpi and each becomes
    // a block of four, 84 in all; smoothing its edges would change the count.
    EXPECT_EQ(vorn::test::countPixels(check, interior, RGB(0, 0, 0)), 21 * 4);
    EXPECT_EQ(vorn::test::pixelAt(check, mark.left, mark.top + 1), RGB(128, 128, 128));
    EXPECT_EQ(vorn::test::pixelAt(check, mark.left + 1, mark.top + 1), RGB(0, 0, 0))
        << "the edge stays two lines of one pixel";
}

TEST(SystemDpiTest, AnIconScaledToHalfItsSizeMixesItsPixels) {
    vorn::test::TempDir dir;
    vorn::test::HeadlessSession session;
    // One-pixel stripes of black and white, opaque: at half the size every pixel is a grey.
    std::vector<std::uint32_t> stripes(32 * 32);
    for (size_t i = 0; i < stripes.size(); ++i) {
        // The width is even, so every row starts with black and the stripes run vertically.
        stripes[i] = (i % 2 == 0) ? 0xFF000000u : 0xFFFFFFFFu;
    }
    vorn::gdi::IconImage image = vorn::gdi::iconImageFromArgb(32, 32, stripes);
    vorn::gdi::IconImage half = vorn::gdi::scaledImage(image, 16, 16);
    for (std::uint32_t argb : half.argb) {
        EXPECT_EQ(argb >> 24, 0xFFu);
        // Each 2 x 2 block holds two black and two white pixels, with a mean of 127.5, so either
        // rounding passes.
        EXPECT_NEAR(static_cast<int>(argb & 0xFF), 128, 1);
    }
    vorn::gdi::IconImage twice = vorn::gdi::scaledImage(image, 64, 64);
    EXPECT_EQ(twice.argb[0], 0xFF000000u) << "twice the size: each pixel a block of four";
    EXPECT_EQ(twice.argb[1], 0xFF000000u);
    EXPECT_EQ(twice.argb[2], 0xFFFFFFFFu);
    // A zero in the mask marks a pixel that is drawn, not transparent.
    EXPECT_EQ(twice.mask[0], 0);
}

TEST(DesktopDpiTest, XftDpiIsReadFromTheResourceDatabasesText) {
    struct Case {
        const char* resources;
        std::optional<int> dpi;
    };
    // Fractions round to the nearest whole, 144.6 to 145. A line starting with an exclamation mark
    // is a comment, and wildcard names count as long as they can match Xft.dpi. Values that are no
    // number, not positive or far too large give nothing rather than a default.
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"Xft.antialias:\t1\nXft.dpi:\t120\nXft.hinting:\t1\n", 120},
        {"Xft.dpi: 96.0\n", 96},
        {"Xft.dpi:\t144.6\n", 145},
        {"*dpi:\t168\n", 168},
        {"Xft*dpi: 240\n", 240},
        {"! Xft.dpi: 192\nXft.dpi: 72\n", 72},
        {"Xft.dpi: 192\nXft.dpi: 144\n", 144},  // the later line wins, as xrdb merges
        {"Xcursor.size: 48\n", std::nullopt},
        {"", std::nullopt},
        {"Xft.dpi:\n", std::nullopt},
        {"Xft.dpi: big\n", std::nullopt},
        {"Xft.dpi: 0\n", std::nullopt},
        {"Xft.dpi: -192\n", std::nullopt},
        {"Xft.dpi: 9600\n", std::nullopt},
        {"Xft.dpi: nan\n", std::nullopt},
        {"Xterm.dpi: 192\n", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorn::host::xftDpi(c.resources), c.dpi) << c.resources;
    }
}

TEST(DesktopDpiTest, TheScreensSizeGivesItsDpiInStepsOfAQuarter) {
    struct Case {
        int pixels, millimetres;
        std::optional<int> dpi;
    };
    // A step is 24, a quarter of 96. 3840 pixels in 597 mm are 163.4 dpi, nearest to 7 * 24 = 168;
    // 2560 in 294 mm are 221.2, nearest to 216. The television's 40 dpi is raised to 96. A zero
    // size, or an absurd one such as 4096 pixels in 1 mm, gives nothing.
    const Case cases[] = {
        {1024, 270, 96},   // Xvfb's own idea of a 1024-pixel screen
        {1920, 530, 96},   // a 24-inch monitor, 92 dpi
        {3840, 597, 168},  // a 27-inch 4K monitor, 163 dpi
        {3840, 508, 192},  // 192 dpi exactly
        {2560, 294, 216},  // a 13-inch laptop of 221 dpi
        {1920, 1210, 96},  // a television stays at the design size
        {1024, 0, std::nullopt}, {0, 300, std::nullopt}, {4096, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vorn::host::physicalDpi(c.pixels, c.millimetres), c.dpi)
            << c.pixels << " pixels in " << c.millimetres << " mm";
    }
}

}  // namespace
