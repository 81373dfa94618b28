// The button box's layout: the grid its buttons fill, the margins of a cell, the places of icon
// and caption in each placement (by probed pixels), and captions broken into lines in a real
// font, with words whose widths the tests measure first.
#include <string>
#include <vector>

#include "ButtonBoxFixture.h"
#include "Platform/Gdi/GdiReset.h"

namespace {

using vorn::test::boxLog;
using vorn::test::ButtonBoxFixture;

class ButtonLayoutTest : public ButtonBoxFixture {
protected:
    void SetUp() override { start(); }
};

TEST_F(ButtonLayoutTest, ButtonsFillTheGridRowByRow) {
    using Place = std::vector<LONG>;
    struct Case {
        const char* name;
        DWORD count, rows, columns;
        LONG width, height;
        int moved;                  // what Button_Move answers
        std::vector<Place> places;  // each button's x, y, width, height in the box
    };
    const Case cases[] = {
        {"FiveInASquare",
         5,
         0,
         0,
         100,
         100,
         1,
         {{0, 0, 33, 50}, {33, 0, 33, 50}, {66, 0, 34, 50}, {0, 50, 33, 50}, {33, 50, 33, 50}}},
        {"ThreeInAStrip",
         3,
         0,
         0,
         1000,
         10,
         1,
         {{0, 0, 55, 10}, {55, 0, 55, 10}, {110, 0, 55, 10}}},
        {"RowsGiven",
         5,
         2,
         0,
         100,
         100,
         1,
         {{0, 0, 33, 50}, {33, 0, 33, 50}, {66, 0, 34, 50}, {0, 50, 33, 50}, {33, 50, 33, 50}}},
        {"ColumnsGiven",
         5,
         0,
         2,
         100,
         100,
         1,
         {{0, 0, 50, 33}, {50, 0, 50, 33}, {0, 33, 50, 33}, {50, 33, 50, 33}, {0, 66, 50, 34}}},
        {"NoHeight", 3, 0, 0, 100, 0, 1, {{0, 0, 100, 0}, {0, 0, 100, 0}, {0, 0, 100, 0}}},
        {"GridTooSmall", 5, 2, 2, 100, 100, 0, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int box = Button_Create(parent);
        ASSERT_GE(box, 0);
        EXPECT_EQ(Button_Change(box, describe(BBF_CAPTIONS, c.count, c.rows, c.columns), 7, 9,
                                c.width, c.height),
                  1);
        EXPECT_EQ(Button_Move(box, 7, 9, c.width, c.height, 0), c.moved);
        EXPECT_EQ(placeOf(boxWindow(box)), (Place{7, 9, c.width, c.height}));
        for (DWORD i = 0; i < c.places.size(); ++i) {
            EXPECT_EQ(placeOf(button(box, i)), c.places[i]) << "button " << i;
            EXPECT_EQ(linesOf(box, i).empty(), c.moved == 0) << "captions only once laid out";
        }
    }
    EXPECT_TRUE(session->messageBoxes().empty());
}

TEST_F(ButtonLayoutTest, AnEmptyDescriptorPlacesTheBoxAlone) {
    int box = Button_Create(parent);
    EXPECT_EQ(placeOf(boxWindow(box)), (std::vector<LONG>{0, 0, 0, 0}));
    ASSERT_EQ(Button_Change(box, describe(BBF_CAPTIONS, 0), 10, 20, 200, 30), 1);
    EXPECT_EQ(placeOf(boxWindow(box)), (std::vector<LONG>{10, 20, 200, 30}));
    EXPECT_EQ(childCount(boxWindow(box)), 0);
    EXPECT_EQ(Button_GetBox(box)->selected, static_cast<DWORD>(-1));
    EXPECT_EQ(Button_Move(box, 0, 0, 50, 50, 1), 1);
}

TEST_F(ButtonLayoutTest, CellsOfFivePixelsOrMoreHaveTwoPixelMargins) {
    struct Case {
        LONG cell;
        LONG margin, inside;
    };
    const Case cases[] = {{4, 0, 4}, {5, 2, 1}, {40, 2, 36}};
    int box = Button_Create(parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Button_Change(box, describe(BBF_CAPTIONS, 1, 1, 1), 0, 0, c.cell, 40);
        const ButtonRect& wide = Button_GetBox(box)->textRect;
        EXPECT_EQ(wide.x, c.margin);
        EXPECT_EQ(wide.width, c.inside);
        Button_Move(box, 0, 0, 40, c.cell, 0);
        const ButtonRect& high = Button_GetBox(box)->textRect;
        EXPECT_EQ(high.y, c.margin);
        EXPECT_EQ(high.height, c.inside);
    }
}

// One button of 120 x 60 with the red hand icon and the caption "Go" in blue: the icon and the
// caption's ink stand where the placement puts them, as the same icon and text drawn alone.
TEST_F(ButtonLayoutTest, IconAndCaptionStandWhereThePlacementPutsThem) {
    struct Case {
        const char* name;
        DWORD flags;
        POINT icon;   // the icon's top-left corner; x < 0: no icon
        RECT text;    // the caption's line: left, top, right of the area, top + a line
        UINT format;  // how the line is aligned in it
    };
    constexpr DWORD kBoth = BBF_ICONS | BBF_CAPTIONS;
    const Case cases[] = {
        {"IconsOnly", BBF_ICONS, {44, 14}, {}, 0},
        {"CaptionsOnly", BBF_CAPTIONS, {-1, 0}, {2, 24, 118, 36}, DT_CENTER},
        {"IconLeft", kBoth | (BBP_ICONLEFT << 3), {2, 14}, {36, 24, 116, 36}, 0},
        {"IconRight", kBoth | (BBP_ICONRIGHT << 3), {86, 14}, {2, 24, 84, 36}, 0},
        {"IconBelow", kBoth | (BBP_ICONBELOW << 3), {44, 26}, {2, 7, 118, 19}, DT_CENTER},
        {"IconAbove", kBoth | (BBP_ICONABOVE << 3), {44, 2}, {2, 41, 118, 53}, DT_CENTER},
    };
    iconList();
    boxLog().captions = {"Go"};

    // The same icon and caption drawn alone on a canvas of the face colour, at the origin.
    HWND canvas = vorn::test::makeCanvas(160, 60, vorn::test::kFace, 0, 300);
    HDC hdc = GetDC(canvas);
    HICON icon = ImageList_GetIcon(images, 0, ILD_TRANSPARENT);
    DrawIconEx(hdc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
    DestroyIcon(icon);
    RECT iconInk = vorn::test::inkWhere(canvas, RECT{0, 0, 32, 32}, vorn::test::isRed);
    ASSERT_FALSE(IsRectEmpty(&iconInk));
    HFONT f = CreateFontIndirectA(&font.logFont);
    HGDIOBJ old = SelectObject(hdc, f);
    HBRUSH face = CreateSolidBrush(vorn::test::kFace);
    SetTextColor(hdc, vorn::test::kCaptionBlue);
    SetBkMode(hdc, TRANSPARENT);
    auto textInk = [&](LONG width, UINT format) {
        RECT wipe{0, 0, 160, 60};
        FillRect(hdc, &wipe, face);
        RECT r{0, 10, width, 40};
        DrawTextA(hdc, "Go", 2, &r, DT_SINGLELINE | DT_NOPREFIX | format);
        RECT ink = vorn::test::inkWhere(canvas, wipe, vorn::test::isBlue);
        OffsetRect(&ink, 0, -10);
        return ink;
    };

    int box = Button_Create(parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button_Change(box, describe(c.flags, 1, 1, 1), 0, 0, 120, 60);
        session->pump();
        HWND b = button(box, 0);
        RECT all{0, 0, 120, 60};
        RECT red = vorn::test::inkWhere(b, all, vorn::test::isRed);
        RECT blue = vorn::test::inkWhere(b, all, vorn::test::isBlue);
        if (c.icon.x < 0) {
            EXPECT_TRUE(IsRectEmpty(&red));
        } else {
            RECT expected = iconInk;
            OffsetRect(&expected, c.icon.x, c.icon.y);
            EXPECT_TRUE(EqualRect(&red, &expected)) << red.left << "," << red.top;
        }
        if (c.text.right == 0) {
            EXPECT_TRUE(IsRectEmpty(&blue));
            continue;
        }
        RECT expected = textInk(c.text.right - c.text.left, c.format);
        ASSERT_FALSE(IsRectEmpty(&expected));
        OffsetRect(&expected, c.text.left, c.text.top);
        EXPECT_TRUE(EqualRect(&blue, &expected)) << blue.left << "," << blue.top << " instead of "
                                                 << expected.left << "," << expected.top;
    }
    SelectObject(hdc, old);
    DeleteObject(f);
    DeleteObject(face);
    ReleaseDC(canvas, hdc);
}

// Words of exact measured widths in the caption font, made of letters found by measuring.
class CaptionFitTest : public ButtonBoxFixture {
protected:
    void SetUp() override { start(); }

    // A word as wide as width pixels, or "" when the letters cannot make it.
    std::string wordOf(int width) {
        const std::string letters = "abcdefghijklmnopqrstuvwxyz";
        std::vector<int> advance;
        for (char c : letters) advance.push_back(measure(std::string(1, c)));
        // Reachable widths, each with the letter that reached it first.
        std::vector<int> via(static_cast<size_t>(width) + 1, -1);
        via[0] = 0;
        for (int w = 1; w <= width; ++w) {
            for (size_t k = 0; k < letters.size() && via[w] < 0; ++k) {
                int from = w - advance[k];
                if (from >= 0 && via[static_cast<size_t>(from)] >= 0) via[w] = static_cast<int>(k);
            }
        }
        if (via[static_cast<size_t>(width)] < 0) return "";
        std::string word;
        for (int w = width; w > 0; w -= advance[static_cast<size_t>(via[w])])
            word += letters[static_cast<size_t>(via[w])];
        return measure(word) == width ? word : "";
    }

    // The second word of a pair whose measure, with the blank between, is exactly total.
    std::string wordAfter(const std::string& first, const std::string& blanks, int total) {
        std::string second = wordOf(total - measure(first + blanks));
        return measure(first + blanks + second) == total ? second : "";
    }

    // The longest start of text no wider than width: what the last line keeps.
    std::string fitting(const std::string& text, int width) {
        size_t n = 0;
        while (n < text.size() && measure(text.substr(0, n + 1)) <= width) ++n;
        return text.substr(0, n);
    }
};

// The caption area is 60 wide (a 64-pixel cell); 26 high it has room for two 12-pixel lines,
// 16 high for one.
TEST_F(CaptionFitTest, CaptionsBreakAtWordsAndTheLastLineByCharacters) {
    const std::string w40 = wordOf(40);
    ASSERT_FALSE(w40.empty());
    const std::string w70 = wordAfter(w40, " ", 70);
    const std::string w60 = wordAfter(wordOf(30), " ", 60);
    const std::string w59 = wordAfter(wordOf(30), " ", 59);
    const std::string wide = wordOf(80);
    const std::string tail = wordOf(45);
    ASSERT_FALSE(w70.empty() || w60.empty() || w59.empty() || wide.empty() || tail.empty());
    const std::string w30 = wordOf(30);

    struct Case {
        const char* name;
        std::string caption;
        LONG height;  // of the cell
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"FirstWordThenCharacters",
         w40 + " " + w70 + " " + tail,
         30,
         {w40, fitting(w70 + " " + tail, 60)}},
        {"WideWordOnTwoLines", wide, 30, {wide}},
        {"WideWordOnOneLine", wide, 20, {fitting(wide, 60)}},
        {"ExactlyTheWidthDoesNotFit",
         w30 + " " + w60 + " " + tail,
         30,
         {w30, fitting(w60 + " " + tail, 60)}},
        {"OnePixelLessFits",
         w30 + " " + w59 + " " + tail,
         30,
         {w30 + " " + w59, fitting(tail, 60)}},
        {"AllOnTheFirstLine", w30, 30, {w30}},
        {"BlanksBeforeTheBreakStayButOne", w40 + "   " + tail, 30, {w40 + "  ", tail}},
        {"LeadingBlanksStay", "  " + w30, 30, {"  " + w30}},
        {"EmptyCaption", "", 30, {}},
    };
    int box = Button_Create(parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxLog().captions = {c.caption};
        ASSERT_EQ(Button_Change(box, describe(BBF_CAPTIONS, 1, 1, 1), 0, 0, 64, c.height), 1);
        ASSERT_EQ(Button_GetBox(box)->textRect.width, 60);
        EXPECT_EQ(Button_GetBox(box)->lineCount, c.height == 30 ? 2u : 1u);
        EXPECT_EQ(linesOf(box, 0), c.lines);
    }
    // The cut line really is cut: it is shorter than what followed the first line.
    EXPECT_LT(fitting(w70 + " " + tail, 60).size(), (w70 + " " + tail).size());
    EXPECT_TRUE(session->messageBoxes().empty());
}

TEST_F(CaptionFitTest, NoCaptionOrAnEmptyOneShowsNoText) {
    boxLog().captions = {std::nullopt, std::string(), std::string("Go")};
    int box = Button_Create(parent);
    ASSERT_EQ(Button_Change(box, describe(BBF_CAPTIONS, 3, 1, 3), 0, 0, 240, 40), 1);
    session->pump();
    const ButtonBox* b = Button_GetBox(box);
    EXPECT_EQ(b->lines[0], nullptr) << "no line table without a caption";
    EXPECT_TRUE(linesOf(box, 1).empty());
    RECT all{0, 0, 80, 40};
    for (DWORD i = 0; i < 3; ++i) {
        RECT blue = vorn::test::inkWhere(button(box, i), all, vorn::test::isBlue);
        EXPECT_EQ(IsRectEmpty(&blue), i < 2) << "button " << i;
    }
}

// The line count from the caption area, the font's height and the gap, where these go to zero
// or below: never nothing, never a wrapped-round count.
TEST_F(CaptionFitTest, LineCountsStaySane) {
    struct Case {
        const char* name;
        DWORD flags;
        LONG lfHeight;
        INT gap;
        LONG cellHeight;
        DWORD lines;
    };
    constexpr DWORD kAbove = BBF_ICONS | BBF_CAPTIONS | (BBP_ICONABOVE << 3);
    const Case cases[] = {
        {"TwoWithAGap", BBF_CAPTIONS, -12, 4, 34, 2},  // (30 + 4) / 16
        {"NoHeightNoGap", BBF_CAPTIONS, 0, 0, 40, 1},  // nothing to divide by
        {"GapCancelsHeight", BBF_CAPTIONS, -12, -12, 40, 1},
        {"GapBelowTheArea", BBF_CAPTIONS, -12, -40, 40, 1},
        {"AreaBelowZero", kAbove, -12, 0, 1, 1},  // 1 - 0 - 2 pixels under the icon
    };
    iconList();
    int box = Button_Create(parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        font.logFont.lfHeight = c.lfHeight;
        font.lineGap = c.gap;
        boxLog().captions = {std::string("Go")};
        ASSERT_EQ(Button_Change(box, describe(c.flags, 1, 1, 1), 0, 0, 80, c.cellHeight), 1);
        EXPECT_EQ(Button_GetBox(box)->lineCount, c.lines);
        session->pump();
    }
}

}  // namespace
