// Measuring and cutting text of the UTF-8 code page: counts are bytes, and a character of two,
// three or four bytes fits whole or not at all, is measured whole and is never cut by an end
// ellipsis. What the glyphs look like is the fonts' business; these tests look at the counts.
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/Win32.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);

// Each with a character of several bytes where a cut could fall: ü, 图形, an emoji.
const char* const kTexts[] = {"x\xC3\xBCy\xC3\xBC",
                              "a\xE5\x9B\xBE\xE5\xBD\xA2"
                              "b",
                              "ok\xF0\x9F\x98\x80z"};

class TextCodePageTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageUtf8);
        canvas = vorn::test::makeCanvas(kWidth, kHeight, kWhite);
        hdc = GetDC(canvas);
        SelectObject(hdc, GetStockObject(DEFAULT_GUI_FONT));
        SetTextColor(hdc, RGB(0, 0, 0));
        SetBkMode(hdc, TRANSPARENT);
    }
    void TearDown() override {
        SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        ReleaseDC(canvas, hdc);
    }

    int width(const std::string& text) const {
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }

    static bool startsACharacter(const std::string& text, size_t at) {
        return vorn::kernel::ansiCharStart(text, at) == at;
    }

    static constexpr int kWidth = 240;
    static constexpr int kHeight = 40;
    HWND canvas = nullptr;
    HDC hdc = nullptr;
};

TEST_F(TextCodePageTest, AFitNeverEndsInsideACharacterAndItsBytesShareOneExtent) {
    for (const std::string text : kTexts) {
        int count = static_cast<int>(text.size());
        int full = width(text);
        for (int most = 0; most <= full + 1; ++most) {
            SCOPED_TRACE(text + " in " + std::to_string(most));
            int fit = -1;
            std::vector<int> dx(text.size(), -1);
            SIZE size{};
            ASSERT_TRUE(
                GetTextExtentExPointA(hdc, text.data(), count, most, &fit, dx.data(), &size));
            EXPECT_EQ(size.cx, full);
            ASSERT_GE(fit, 0);
            EXPECT_TRUE(startsACharacter(text, static_cast<size_t>(fit)));
            if (fit > 0) {
                EXPECT_LE(dx[static_cast<size_t>(fit) - 1], most);
            }
            if (fit < count) {
                // The next character, whole, would not have fitted.
                size_t next = static_cast<size_t>(fit) +
                              vorn::kernel::ansiCharLength(text, static_cast<size_t>(fit));
                std::vector<int> all(text.size());
                GetTextExtentExPointA(hdc, text.data(), count, 0, nullptr, all.data(), &size);
                EXPECT_GT(all[next - 1], most);
            }
        }
        std::vector<int> all(text.size());
        SIZE size{};
        GetTextExtentExPointA(hdc, text.data(), count, 0, nullptr, all.data(), &size);
        for (const vorn::kernel::AnsiChar& c : vorn::kernel::decodeAnsi(text)) {
            for (size_t b = 0; b < c.length; ++b) {
                EXPECT_EQ(all[c.offset + b], all[c.offset + c.length - 1]) << text << " " << b;
            }
        }
    }
}

// The ellipsis replaces whole characters: what DrawText shows is the longest start of whole
// characters that fits with "...", drawn as TextOut draws it.
TEST_F(TextCodePageTest, AnEndEllipsisCutsBetweenCharacters) {
    for (const std::string text : kTexts) {
        int full = width(text);
        for (int room = width("...") + 1; room < full; ++room) {
            SCOPED_TRACE(text + " in " + std::to_string(room));
            size_t keep = text.size();
            while (keep > 0 && width(text.substr(0, keep) + "...") > room) {
                keep = vorn::kernel::ansiCharStart(text, keep - 1);
            }
            std::string expected = text.substr(0, keep) + "...";
            RECT all{0, 0, kWidth, kHeight};
            FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            TextOutA(hdc, 0, 0, expected.data(), static_cast<int>(expected.size()));
            RECT wanted = vorn::test::inkBox(canvas, all, kWhite);
            int wantedInk = vorn::test::countPixels(canvas, all, RGB(0, 0, 0));
            FillRect(hdc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            RECT line{0, 0, room, kHeight};
            DrawTextA(hdc, text.data(), static_cast<int>(text.size()), &line,
                      DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
            RECT drawn = vorn::test::inkBox(canvas, all, kWhite);
            EXPECT_TRUE(EqualRect(&drawn, &wanted));
            EXPECT_EQ(vorn::test::countPixels(canvas, all, RGB(0, 0, 0)), wantedInk);
        }
    }
}

}  // namespace
