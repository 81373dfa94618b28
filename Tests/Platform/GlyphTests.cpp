// Text beyond the matched font, in the UTF-8 code page: characters it lacks drawn from
// fontconfig's fallback fonts (CJK, colour emoji), a character no font has drawn as one missing
// box, scripts shaped with HarfBuzz, and extents of every byte of multi-byte text.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "../../Src/Platform/Kernel/CodePage.h"
#include "Harness.h"
#include "Pixels.h"
#include "Platform/Win32.h"

namespace {

using vorn::kernel::kCodePageUtf8;
using vorn::kernel::setActiveCodePage;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Characters no installed font has: a private use character of the last plane.
constexpr char32_t kNoFontHas = 0x10FFFD;

std::string utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) vorn::kernel::appendUtf8(out, c);
    return out;
}

// Whether fontconfig lists any installed font with the character, as the fallback needs.
bool someFontHas(char32_t c) {
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, c);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    bool found = fonts != nullptr && fonts->nfont > 0;
    if (fonts != nullptr) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    FcCharSetDestroy(charset);
    return found;
}

#define SKIP_WITHOUT_FONT_FOR(c, what)                        \
    if (!someFontHas(c)) {                                    \
        GTEST_SKIP() << "fontconfig finds no font with " what \
                        " (scripts/install-deps.sh "          \
                        "installs one)";                      \
    }

class GlyphTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        setActiveCodePage(kCodePageUtf8);
        canvas = vorn::test::makeCanvas(kWidth, kHeight, kWhite);
        hdc = GetDC(canvas);
        font = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0,
                           "MS Sans Serif");
        SelectObject(hdc, font);
        SetTextColor(hdc, kBlack);
        SetBkMode(hdc, TRANSPARENT);
        GetTextMetricsA(hdc, &tm);
    }
    void TearDown() override {
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        ReleaseDC(canvas, hdc);
        setActiveCodePage(1252);
    }

    void clear() {
        RECT all{0, 0, kWidth, kHeight};
        FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) out.push_back(vorn::test::pixelAt(canvas, x, y));
        }
        return out;
    }
    // The canvas's pixels after drawing the text alone at (kLeft, kTop).
    std::vector<COLORREF> draw(const std::string& text) {
        clear();
        TextOutA(hdc, kLeft, kTop, text.data(), static_cast<int>(text.size()));
        return pixels();
    }
    RECT ink() const { return vorn::test::inkBox(canvas, RECT{0, 0, kWidth, kHeight}, kWhite); }
    int inkCount(const std::vector<COLORREF>& pixels) const {
        return static_cast<int>(
            std::count_if(pixels.begin(), pixels.end(), [](COLORREF c) { return c != kWhite; }));
    }
    int width(const std::string& text) const {
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    std::vector<int> extents(const std::string& text) const {
        std::vector<int> dx(text.size(), -1);
        SIZE size{};
        GetTextExtentExPointA(hdc, text.data(), static_cast<int>(text.size()), 0, nullptr,
                              dx.data(), &size);
        return dx;
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 40;
    static constexpr int kLeft = 10;
    static constexpr int kTop = 10;
    HWND canvas = nullptr;
    HDC hdc = nullptr;
    HFONT font = nullptr;
    TEXTMETRICA tm{};
};

TEST_F(GlyphTest, CjkCharactersAreDrawnFromAFallbackFont) {
    SKIP_WITHOUT_FONT_FOR(U'\u56FE', "the CJK character \u56FE");
    std::string tu = utf8(U"\u56FE");
    std::string xing = utf8(U"\u5F62");
    std::vector<COLORREF> box = draw(utf8({&kNoFontHas, 1}));
    std::vector<COLORREF> drawnTu = draw(tu);
    std::vector<COLORREF> drawnXing = draw(xing);
    // Square glyphs about an em wide, two of them, not the six Latin letters of the bytes.
    EXPECT_GE(width(tu + xing), 2 * 11);
    EXPECT_LE(width(tu + xing), 2 * 16);
    EXPECT_NE(width(tu + xing), width("\xC3\xA5\xE2\x80\xBA\xC2\xBE\xC3\xA5\xC2\xBD\xC2\xA2"));
    // Ink of their own: unlike each other, unlike the missing box, and dense.
    EXPECT_TRUE(drawnTu != box);
    EXPECT_TRUE(drawnXing != box);
    EXPECT_TRUE(drawnTu != drawnXing);
    EXPECT_GT(inkCount(drawnTu), inkCount(box));
    // On the text's baseline, within its cell.
    draw(tu + xing);
    RECT r = ink();
    EXPECT_GE(r.top, kTop);
    EXPECT_LE(r.bottom, kTop + tm.tmHeight);
    EXPECT_GT(r.bottom, kTop + tm.tmAscent - 2);
}

TEST_F(GlyphTest, AnEllipsisShortensTextByWholeCharacters) {
    SKIP_WITHOUT_FONT_FOR(U'\U0001F600', "the emoji U+1F600");
    // An emoji is wider than the U+FFFD that a cut inside its four bytes would show.
    const std::u32string text = U"a\U0001F600b\U0001F600c";
    std::string whole = utf8(text);
    for (std::size_t kept = 1; kept + 1 < text.size(); ++kept) {
        std::string shortened = utf8(text.substr(0, kept)) + "...";
        SCOPED_TRACE(shortened);
        // Room for the kept characters and the dots, and for all but a pixel of the next one.
        int room = width(shortened) + width(utf8(text.substr(kept, 1))) - 1;
        if (room >= width(whole)) continue;
        std::vector<COLORREF> expected = draw(shortened);
        RECT box{kLeft, kTop, kLeft + room, kTop + tm.tmHeight};
        clear();
        DrawTextA(hdc, whole.data(), static_cast<int>(whole.size()), &box,
                  DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        EXPECT_TRUE(pixels() == expected);
    }
}

TEST_F(GlyphTest, EmojiAreDrawnInTheirColoursAtTheTextsSize) {
    SKIP_WITHOUT_FONT_FOR(U'\U0001F600', "the emoji U+1F600");
    std::string smile = utf8(U"\U0001F600");
    std::vector<COLORREF> drawn = draw(smile);
    RECT r = ink();
    int coloured = 0;
    for (COLORREF c : drawn) {
        int high = std::max({GetRValue(c), GetGValue(c), GetBValue(c)});
        int low = std::min({GetRValue(c), GetGValue(c), GetBValue(c)});
        if (high - low > 96) ++coloured;
    }
    // Black text drawn in grey would have no colour at all.
    EXPECT_GT(coloured, 20);
    EXPECT_TRUE(drawn != draw(utf8({&kNoFontHas, 1})));
    EXPECT_GE(r.right - r.left, tm.tmHeight / 2);
    EXPECT_LE(r.right - r.left, tm.tmHeight + 2);
    EXPECT_GE(r.top, kTop);
    EXPECT_LE(r.bottom, kTop + tm.tmHeight);
    int advance = width(smile);
    EXPECT_GE(advance, r.right - r.left);
    EXPECT_LE(advance, tm.tmHeight + 4);
}

TEST_F(GlyphTest, ACharacterNoFontHasIsOneMissingBox) {
    // In Windows-1252 the unassigned byte 0x81 is a control no font draws: the face's box.
    setActiveCodePage(1252);
    std::vector<COLORREF> box = draw("\x81");
    int boxWidth = width("\x81");
    setActiveCodePage(kCodePageUtf8);
    std::string missing = utf8({&kNoFontHas, 1});
    ASSERT_EQ(missing.size(), 4u);
    EXPECT_GT(inkCount(box), 0);
    EXPECT_TRUE(draw(missing) == box);
    EXPECT_EQ(width(missing), boxWidth);
    EXPECT_EQ(extents(missing), std::vector<int>(4, boxWidth));
}

// Each byte has the extent after its whole character; the extents never go down, reach the
// width of the text, and no fit count ends inside a character.
TEST_F(GlyphTest, ExtentsOfMultiByteTextArePerByteAndNeverDecrease) {
    const std::u32string texts[] = {
        U"B\u00FCro",
        U"\u56FE\u5F62 Apps",
        U"emoji\U0001F600!",
        U"e\u0301t\u00E9",
        U"\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645",
        U"\u05E9\u05DC\u05D5\u05DD abc",
        U"\u0301\u0627 \u0301 2024 \u0644\u200D\u0627\u064E\u200D",
    };
    std::vector<std::string> inputs;
    for (const std::u32string& text : texts) inputs.push_back(utf8(text));
    // Ill-formed bytes: a stray continuation, a lead cut short, in a shaped stretch.
    inputs.push_back("\x80x\xD8\xB3\xE5\x9B\xD8\xB3\xF0\x9F");
    for (const std::string& bytes : inputs) {
        SCOPED_TRACE(bytes);
        std::vector<int> dx = extents(bytes);
        std::vector<vorn::kernel::AnsiChar> chars = vorn::kernel::decodeAnsi(bytes);
        ASSERT_EQ(dx.back(), width(bytes));
        EXPECT_TRUE(std::is_sorted(dx.begin(), dx.end()));
        EXPECT_GT(dx.back(), 0);
        for (const vorn::kernel::AnsiChar& c : chars) {
            for (std::size_t b = 1; b < c.length; ++b) EXPECT_EQ(dx[c.offset + b], dx[c.offset]);
        }
        for (int max = 0; max <= dx.back(); ++max) {
            int fit = -1;
            SIZE size{};
            GetTextExtentExPointA(hdc, bytes.data(), static_cast<int>(bytes.size()), max, &fit,
                                  nullptr, &size);
            auto boundary = std::find_if(chars.begin(), chars.end(), [&](const auto& c) {
                return c.offset == static_cast<std::size_t>(fit);
            });
            EXPECT_TRUE(fit == static_cast<int>(bytes.size()) || boundary != chars.end())
                << max << " fits " << fit;
        }
    }
}

TEST_F(GlyphTest, ArabicLettersAreJoinedAndReadRightToLeft) {
    SKIP_WITHOUT_FONT_FOR(U'\u0633', "Arabic letters");
    const std::u32string word = U"\u0633\u0644\u0627\u0645";  // salam
    int alone = 0;
    for (char32_t letter : word) alone += width(utf8({&letter, 1}));
    std::string joined = utf8(word);
    // Joined forms are narrower than the letters standing alone, and drawn unlike them.
    EXPECT_LT(width(joined), alone);
    std::vector<COLORREF> drawn = draw(joined);
    std::string apart;
    for (char32_t letter : word) apart += utf8({&letter, 1}) + utf8(U"\u200B");
    EXPECT_TRUE(drawn != draw(apart));
    EXPECT_TRUE(drawn != draw(utf8(std::u32string(4, kNoFontHas))));

    // Alef, a space, beh: read right to left, beh (its dot below the line) comes out on the left.
    std::string phrase = utf8(U"\u0627 \u0628");
    draw(phrase);
    RECT below =
        vorn::test::inkBox(canvas, RECT{0, kTop + tm.tmAscent + 1, kWidth, kHeight}, kWhite);
    int middle = kLeft + width(phrase) / 2;
    EXPECT_LT(below.right, middle);
    EXPECT_GT(below.right, below.left);
}

TEST_F(GlyphTest, CombiningMarksSitOnTheirLetter) {
    // DejaVu Sans places marks on their letters: the acute drawn alone stands where a small
    // letter has it, and on a capital it is lifted clear of the letter.
    HFONT verdana = CreateFontA(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0,
                                0, "Verdana");
    SelectObject(hdc, verdana);
    for (const char* letter : {"e", "E"}) {
        SCOPED_TRACE(letter);
        std::string marked = letter + utf8(U"\u0301");
        EXPECT_EQ(width(marked), width(letter));
        draw(letter);
        RECT plain = ink();
        draw(marked);
        RECT both = ink();
        RECT above = vorn::test::inkBox(canvas, RECT{0, 0, kWidth, plain.top}, kWhite);
        EXPECT_LT(both.top, plain.top - 1);
        EXPECT_GE(above.bottom - above.top, 2);
        EXPECT_GE(both.left, plain.left - 1);
        EXPECT_LE(both.right, plain.right + 2);
    }
    SelectObject(hdc, font);
    DeleteObject(verdana);
}

// Text made at random of letters, marks, joiners, scripts of both directions, emoji, tabs and
// characters no font has, some of it cut inside a character: measured as drawn, extents in order.
TEST_F(GlyphTest, RandomTextIsMeasuredAndDrawnWhole) {
    std::mt19937 random(7);
    const char32_t pool[] = {U'a',   U' ',   U'1',   U'\t',   0x0301,    0x0627, 0x0644,
                             0x0628, 0x064E, 0x05D0, 0x0915,  0x094D,    0x0E01, 0x0E48,
                             0x200D, 0xFE0F, 0x56FE, 0x1F600, kNoFontHas};
    for (int n = 0; n < 300; ++n) {
        std::u32string text;
        for (std::size_t i = random() % 12; i > 0; --i) text += pool[random() % std::size(pool)];
        std::string bytes = utf8(text);
        if (random() % 4 == 0 && !bytes.empty()) bytes.resize(random() % bytes.size());
        SCOPED_TRACE(bytes);
        std::vector<int> dx = extents(bytes);
        ASSERT_TRUE(std::is_sorted(dx.begin(), dx.end()));
        if (!bytes.empty()) {
            ASSERT_EQ(dx.back(), width(bytes));
        }
        draw(bytes);
        RECT box{0, 0, 60, 20};
        DrawTextA(hdc, bytes.data(), static_cast<int>(bytes.size()), &box,
                  DT_END_ELLIPSIS | DT_SINGLELINE | DT_EXPANDTABS);
    }
}

}  // namespace
