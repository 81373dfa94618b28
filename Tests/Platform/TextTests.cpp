// Text: fonts found by their Windows face names, the LOGFONT height rule, measuring that agrees
// with drawing to the pixel, and DrawText's layout flags.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

// Checks GDI text output against GDI text measurement: strings are measured with the font selected
// in a device context, drawn on a white canvas, and the pixels read back are compared with the
// measured rectangles. Expected positions are mostly computed from extents and text metrics at run
// time, so they follow the font in use. The fixture owns the canvas and device context and
// supplies the clearing, measuring and pixel-box helpers. All of these share that one context, so
// the font and background mode a test last selected decide what the helpers return, and the canvas
// must be cleared between drawings that are compared.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Used as the text background, so that an opaque cell can be told from both the white canvas and
// the black glyphs.
constexpr COLORREF kBlue = RGB(0, 0, 255);

struct FontCase {
    const char* name;
    const char* face;
    // Handed to CreateFontA with its sign: a negative value asks for a character height, a
    // positive one for a cell height.
    int height;
    int weight;
    bool italic;
};

// Tests also pick entries by position, kFonts[3] for Arial and kFonts[5] for Courier New, so new
// entries belong at the end.
const FontCase kFonts[] = {
    {"System", "System", 16, FW_BOLD, false},
    {"DialogFont", "MS Sans Serif", -11, FW_NORMAL, false},
    {"Verdana", "Verdana", -12, FW_NORMAL, false},
    {"ArialCell", "Arial", 16, FW_NORMAL, false},
    {"TimesBold", "Times New Roman", -14, FW_BOLD, false},
    {"Courier", "Courier New", -13, FW_NORMAL, false},
    {"ItalicSans", "MS Sans Serif", -12, FW_NORMAL, true},
};

// A width of 0 lets the font keep its natural proportions for the height. The caller owns the
// font: it selects it out of the device context and then deletes it.
HFONT makeFont(const FontCase& f, int width = 0, bool underline = false) {
    return CreateFontA(f.height, width, 0, 0, f.weight, f.italic, underline, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                       f.face);
}

class TextTest : public vorn::test::HeadlessTest {
protected:
    // Sets the colours only; the font and the background mode are left for the tests to choose.
    void SetUp() override {
        canvas = vorn::test::makeCanvas(kWidth, kHeight, kWhite);
        hdc = GetDC(canvas);
        SetTextColor(hdc, kBlack);
        SetBkColor(hdc, kBlue);
    }
    // Puts the stock font back before the release, because a test that stops at a failed ASSERT
    // can leave its own font selected.
    void TearDown() override {
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        ReleaseDC(canvas, hdc);
    }

    // Paints with a stock brush, so the text colours play no part and the brush needs no deleting.
    void clear() {
        RECT all{0, 0, kWidth, kHeight};
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // Takes in everything that is not white. In OPAQUE mode that is the whole text cell, blue
    // included; in TRANSPARENT mode it is the glyphs alone.
    RECT ink() const { return vorn::test::inkBox(canvas, RECT{0, 0, kWidth, kHeight}, kWhite); }
    // The box around the pixels of exactly one colour.
    RECT colorBox(COLORREF color) const {
        // UnionRect ignores an empty rectangle, so the first match sets the box instead of
        // stretching it from the origin. Right and bottom are exclusive: matches at (10,20) and
        // (12,20) give 10,20,13,21, and no match leaves 0,0,0,0.
        RECT box{0, 0, 0, 0};
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                if (vorn::test::pixelAt(canvas, x, y) != color) continue;
                RECT pixel{x, y, x + 1, y + 1};
                UnionRect(&box, &box, &pixel);
            }
        }
        return box;
    }
    // Measures with whatever font is selected at the moment of the call, so a width needed for a
    // later comparison must be taken before the next SelectObject.
    SIZE extent(const char* text) const {
        SIZE size{};
        GetTextExtentPoint32A(hdc, text, static_cast<int>(std::strlen(text)), &size);
        return size;
    }

    // The widest rectangle a test draws into starts at 20 and is 300 wide, which ends exactly at
    // this edge; anything beyond it would be lost to the pixel checks.
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 80;
    HWND canvas = nullptr;
    HDC hdc = nullptr;
};

// Rectangles are compared as text so that a failure prints all four edges.
std::string describe(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

TEST_F(TextTest, WhatIsMeasuredIsWhatIsDrawn) {
    // The last text holds bytes above 0x7F. The space after \xDF also ends the hex escape, which
    // would otherwise swallow the digits.
    const char* texts[] = {"Vornbar", "Hello, World!", "MMMiii", "\xC4\x80\xDF 12:30"};
    for (const FontCase& f : kFonts) {
        HFONT font = makeFont(f);
        SelectObject(hdc, font);
        for (const char* text : texts) {
            SCOPED_TRACE(std::string(f.name) + " " + text);
            SIZE size = extent(text);
            ASSERT_GT(size.cx, 0);
            int n = static_cast<int>(std::strlen(text));
            // The opaque background covers exactly the measured cell...
            clear();
            SetBkMode(hdc, OPAQUE);
            TextOutA(hdc, 10, 20, text, n);
            // With the default alignment the point given to TextOutA is the top left of the cell:
            // an extent of 50 by 14 must colour 10,20,60,34.
            RECT cell{10, 20, 10 + size.cx, 20 + size.cy};
            EXPECT_EQ(describe(colorBox(kBlue)), describe(cell));
            // ...and the ink fills it, but for the side bearings and a pixel of overhang.
            clear();
            SetBkMode(hdc, TRANSPARENT);
            TextOutA(hdc, 10, 20, text, n);
            RECT box = ink();
            EXPECT_GE(box.left, 9);
            EXPECT_LE(box.left, 12);
            // For an extent of 50 the ink must end between 57 and 61, or up to 63 for an italic
            // face, whose slant leans past the last character's advance.
            EXPECT_GE(box.right, 10 + size.cx - 3);
            EXPECT_LE(box.right, 10 + size.cx + (f.italic ? 3 : 1));
            EXPECT_GE(box.top, 20);
            EXPECT_LE(box.bottom, 20 + size.cy);
        }
        // The font must be out of the device context before it is deleted.
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST_F(TextTest, HeightsFollowTheLogfontRule) {
    for (const FontCase& f : kFonts) {
        for (int height : {-9, -11, -13, -20, 12, 16, 24}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(height));
            FontCase sized = f;
            sized.height = height;
            HFONT font = makeFont(sized);
            SelectObject(hdc, font);
            TEXTMETRICA tm{};
            ASSERT_TRUE(GetTextMetricsA(hdc, &tm));
            // A height of -11 must give exactly 11 once the internal leading is taken off the
            // cell, while 16 may give a cell of 15 to 17.
            if (height < 0) {
                EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height) << "the character height";
            } else {
                EXPECT_LE(std::abs(tm.tmHeight - height), 1) << "the cell height";
            }
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
            EXPECT_EQ(extent("Ag").cy, tm.tmHeight);
            EXPECT_EQ(tm.tmItalic != 0, f.italic);
            SelectObject(hdc, GetStockObject(SYSTEM_FONT));
            DeleteObject(font);
        }
    }
}

TEST_F(TextTest, FacesWeightsAndWidthsAreTheOnesAskedFor) {
    HFONT courier = makeFont(kFonts[5]);
    SelectObject(hdc, courier);
    EXPECT_EQ(extent("iiii").cx, extent("MMMM").cx) << "Courier New is fixed pitch";
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "the bit means variable pitch";

    FontCase arial{"Arial", "Arial", -16, FW_NORMAL, false};
    HFONT regular = makeFont(arial);
    SelectObject(hdc, regular);
    EXPECT_LT(extent("iiii").cx, extent("MMMM").cx);
    GetTextMetricsA(hdc, &tm);
    EXPECT_NE(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);
    int regularWidth = extent("Vornbar Launcher").cx;
    arial.weight = FW_BOLD;
    HFONT bold = makeFont(arial);
    SelectObject(hdc, bold);
    EXPECT_GT(extent("Vornbar Launcher").cx, regularWidth);
    GetTextMetricsA(hdc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);

    arial.weight = FW_NORMAL;
    // A width other than 0 asks for that average character width, and the font is stretched or
    // squeezed to within a pixel of it.
    for (int width : {5, 8, 12}) {
        HFONT narrow = makeFont(arial, width);
        SelectObject(hdc, narrow);
        GetTextMetricsA(hdc, &tm);
        EXPECT_LE(std::abs(tm.tmAveCharWidth - width), 1) << width;
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(narrow);
    }
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    for (HFONT font : {courier, regular, bold}) EXPECT_TRUE(DeleteObject(font));
}

TEST_F(TextTest, UnderlinedFontsDrawALineUnderTheText) {
    HFONT font = makeFont(kFonts[3], 0, true);
    SelectObject(hdc, font);
    SetBkMode(hdc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    SIZE size = extent("Vornbar");
    TextOutA(hdc, 10, 20, "Vornbar", 7);
    int longest = 0;
    // Walks the rows of the descent: with an ascent of 12 and a height of 15 these are 32, 33 and
    // 34. The fullest row is kept, since the line's exact place and thickness depend on the font.
    for (int y = 20 + tm.tmAscent; y < 20 + tm.tmHeight; ++y) {
        RECT row{10, y, 10 + size.cx, y + 1};
        longest = std::max(longest, vorn::test::countPixels(canvas, row, kBlack));
    }
    EXPECT_EQ(longest, size.cx) << "a solid row across the whole extent, below the baseline";
    SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST_F(TextTest, PartialExtentsAndHowManyCharactersFit) {
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    const char* text = "Vornbar";
    int full = extent(text).cx;
    int four = extent("Vorn").cx;
    struct Case {
        int maxExtent;
        int fit;
    };
    // The limit is inclusive: the exact width of "Vorn" admits four characters and one pixel less
    // only three. A generous limit stops at the length of the text.
    const Case cases[] = {{0, 0}, {four - 1, 3}, {four, 4}, {full, 7}, {10000, 7}};
    for (const Case& c : cases) {
        int fit = -1;
        int dx[7] = {};
        SIZE size{};
        ASSERT_TRUE(GetTextExtentExPointA(hdc, text, 7, c.maxExtent, &fit, dx, &size));
        EXPECT_EQ(fit, c.fit) << c.maxExtent;
        EXPECT_EQ(size.cx, full);
        // The extents are running totals, so dx[i] is the width of the first i + 1 characters.
        // Only the entries of characters that fit are compared.
        for (int i = 0; i < fit; ++i) {
            EXPECT_EQ(dx[i], extent(std::string(text, static_cast<size_t>(i + 1)).c_str()).cx);
        }
    }
}

TEST_F(TextTest, DrawTextPlacesTheLineByItsFlags) {
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, OPAQUE);
    SIZE s = extent("Caption");
    const RECT area{20, 10, 220, 60};
    int left = area.left;
    // The area is 200 by 50. A caption of 40 by 13 would start at 20 + 160 / 2 = 100 across and,
    // by integer division, at 10 + 37 / 2 = 28 down.
    int centre = area.left + (200 - s.cx) / 2;
    int right = area.right - s.cx;
    int middle = area.top + (50 - s.cy) / 2;
    int bottom = area.bottom - s.cy;
    struct Case {
        const char* name;
        UINT format;
        int x, y;
        // Measured from the top of the area to the bottom of the text, not the text's own height:
        // a 13 pixel line centred at 28 returns 31, and one at the bottom returns the full 50.
        int returned;
    };
    const Case cases[] = {
        {"LeftTop", DT_SINGLELINE, left, area.top, s.cy},
        {"FormatZero", 0, left, area.top, s.cy},
        {"Centre", DT_SINGLELINE | DT_CENTER, centre, area.top, s.cy},
        {"Right", DT_SINGLELINE | DT_RIGHT, right, area.top, s.cy},
        {"VerticalCentre", DT_SINGLELINE | DT_VCENTER, left, middle, middle + s.cy - area.top},
        {"Bottom", DT_SINGLELINE | DT_BOTTOM, left, bottom, 50},
        {"Middle", DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX, centre, middle,
         middle + s.cy - area.top},
        {"VerticalCentreNeedsSingleLine", DT_VCENTER, left, area.top, s.cy},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        RECT r = area;
        EXPECT_EQ(DrawTextA(hdc, "Caption", -1, &r, c.format), c.returned);
        RECT expected{c.x, c.y, c.x + s.cx, c.y + s.cy};
        // The opaque background makes the ink box equal to the text cell, so placement is checked
        // to the pixel without regard to glyph shapes.
        EXPECT_EQ(describe(ink()), describe(expected));
        EXPECT_TRUE(EqualRect(&r, &area)) << "only DT_CALCRECT changes the rectangle";
    }
}

TEST_F(TextTest, DrawTextLinesWordBreaksAndMeasuring) {
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, OPAQUE);
    int h = extent("X").cy;
    int one = extent("One").cx;
    int twoThree = extent("Two Three").cx;
    int three = extent("Three").cx;
    struct Case {
        const char* name;
        const char* text;
        UINT format;
        int width;  // of the rectangle given
        SIZE measured;
    };
    // A \r\n pair counts as one break and a break at the very end adds no line. With DT_SINGLELINE
    // the newline neither breaks nor takes up width. A word wider than the rectangle is not split;
    // the measured width grows to hold it instead.
    const Case cases[] = {
        {"OneLine", "One", DT_SINGLELINE, 200, {one, h}},
        {"LineBreaks", "One\nTwo Three", 0, 200, {twoThree, 2 * h}},
        {"CarriageReturns", "One\r\nTwo Three\r\n", 0, 200, {twoThree, 2 * h}},
        {"SingleLineKeepsOneLine",
         "One\nTwo Three",
         DT_SINGLELINE,
         200,
         {extent("OneTwo Three").cx, h}},
        {"WordBreak", "One Two Three", DT_WORDBREAK, three, {three, 3 * h}},
        {"LongWordKeepsItsLine", "One Three", DT_WORDBREAK, one + 2, {three, 2 * h}},
        {"WordBreakFits", "One Two Three", DT_WORDBREAK, 300, {extent("One Two Three").cx, h}},
        {"Empty", "", 0, 200, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        // Only one pixel high, so a correct height can come from the measurement alone and not
        // from the rectangle passed in.
        RECT r{20, 10, 20 + c.width, 11};
        int height = DrawTextA(hdc, c.text, -1, &r, c.format | DT_CALCRECT);
        EXPECT_EQ(height, c.measured.cy);
        EXPECT_EQ(r.right - r.left, c.measured.cx);
        EXPECT_EQ(r.bottom - r.top, c.measured.cy);
        EXPECT_EQ(describe(ink()), describe(RECT{0, 0, 0, 0})) << "measuring draws nothing";
        // Drawn into the rectangle it measured, the text fills it.
        RECT drawn = r;
        DrawTextA(hdc, c.text, -1, &drawn, c.format);
        // Empty text leaves no ink, whose box is 0,0,0,0, while the measured rectangle still sits
        // at 20,10; the two cannot be compared.
        if (c.measured.cx > 0) {
            EXPECT_EQ(describe(ink()), describe(r));
        }
    }
}

TEST_F(TextTest, PrefixesUnderlineTheirCharacterUnlessTurnedOff) {
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    struct Case {
        const char* name;
        const char* text;
        UINT format;
        const char* shown;
        // A half-open range of character positions in the shown text, not in the source with its
        // ampersands: 2 to 3 is the "w" of "Now". Equal ends mean no underline is expected.
        int underlinedFrom, underlinedTo;  // the part of the shown text underlined
    };
    const Case cases[] = {
        {"Prefix", "&Yes", 0, "Yes", 0, 1},
        {"PrefixInside", "No&w", 0, "Now", 2, 3},
        {"DoubledAmpersand", "A&&B", 0, "A&B", 0, 0},
        {"NoPrefix", "&Yes", DT_NOPREFIX, "&Yes", 0, 0},
        {"HiddenPrefix", "&Yes", DT_HIDEPREFIX, "Yes", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        RECT r{20, 10, 300, 60};
        // DT_CALCRECT writes its result into the rectangle, so a copy is measured and the original
        // stays whole for drawing.
        RECT measured = r;
        DrawTextA(hdc, c.text, -1, &measured, c.format | DT_SINGLELINE | DT_CALCRECT);
        EXPECT_EQ(measured.right - measured.left, extent(c.shown).cx);
        DrawTextA(hdc, c.text, -1, &r, c.format | DT_SINGLELINE);
        // The underline is the only ink in the rows between the baseline and the bottom of the
        // cell that spans its whole character.
        int from =
            20 + extent(std::string(c.shown, static_cast<size_t>(c.underlinedFrom)).c_str()).cx;
        int to = 20 + extent(std::string(c.shown, static_cast<size_t>(c.underlinedTo)).c_str()).cx;
        bool underlined = false;
        for (int y = 10 + tm.tmAscent + 1; y < 10 + tm.tmHeight; ++y) {
            RECT row{from, y, to, y + 1};
            // The first condition matters for an empty range: zero pixels would equal a zero width
            // and count as an underline.
            if (to > from && vorn::test::countPixels(canvas, row, kBlack) == to - from) {
                underlined = true;
            }
        }
        EXPECT_EQ(underlined, c.underlinedTo > c.underlinedFrom);
    }
}

TEST_F(TextTest, DrawTextClipsToItsRectangleUnlessTold) {
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    const char* text = "A caption far too long for its place";
    struct Case {
        const char* name;
        UINT format;
        bool withinRight;
    };
    const Case cases[] = {
        {"Clipped", DT_SINGLELINE, true},
        {"NoClip", DT_SINGLELINE | DT_NOCLIP, false},
        {"Ellipsis", DT_SINGLELINE | DT_END_ELLIPSIS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        RECT r{20, 10, 80, 30};
        DrawTextA(hdc, text, -1, &r, c.format);
        RECT box = ink();
        // The right edge of the box is exclusive, so 80 still means that no pixel lies outside the
        // rectangle.
        EXPECT_EQ(box.right <= 80, c.withinRight) << box.right;
        EXPECT_GE(box.top, 10);
    }
    // The ellipsis ends where the shortened caption ends; the clipped text runs to the edge.
    clear();
    RECT r{20, 10, 80, 30};
    DrawTextA(hdc, text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(r.right, 80);
    // The shortened caption may stop short of the edge, but by less than a wide character and the
    // dots would take: if "W..." measures 20, the right edge lies from 61 to 80.
    EXPECT_GT(r.right, 80 - extent("W...").cx);
}

TEST_F(TextTest, ExpandedTabsStopAtEightAverageCharacters) {
    SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(hdc, TRANSPARENT);
    TEXTMETRICA tm{};
    GetTextMetricsA(hdc, &tm);
    RECT r{20, 10, 300, 60};
    DrawTextA(hdc, "\tI", -1, &r, DT_SINGLELINE | DT_EXPANDTABS);
    RECT box = ink();
    // The tab starts at the rectangle's left edge, so an average width of 5 puts the stop at 20 +
    // 40 = 60. The "I" may begin up to 3 pixels later because of its side bearing.
    EXPECT_GE(box.left, 20 + 8 * tm.tmAveCharWidth);
    EXPECT_LE(box.left, 20 + 8 * tm.tmAveCharWidth + 3);
}

}  // namespace
