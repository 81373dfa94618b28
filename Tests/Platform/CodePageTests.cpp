// Walking ANSI text a character at a time, in both code pages the layer knows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Src/Platform/Kernel/CodePage.h"

namespace {

using vorn::kernel::activeCodePage;
using vorn::kernel::ansiCharLength;
using vorn::kernel::ansiCharStart;
using vorn::kernel::ansiFromCharacter;
using vorn::kernel::decodeAnsi;
using vorn::kernel::kCodePageUtf8;
using vorn::kernel::setActiveCodePage;

class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { setActiveCodePage(1252); }
};

TEST_F(CodePageTest, Windows1252HasOneByteACharacter) {
    setActiveCodePage(1252);
    std::vector<vorn::kernel::AnsiChar> chars = decodeAnsi("Caf\xE9\x80");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[3].code, U'\u00E9');
    EXPECT_EQ(chars[4].code, U'\u20AC');
    EXPECT_EQ(ansiCharStart("\xE9\xE9", 1), 1u);
    EXPECT_EQ(ansiFromCharacter(U'\u20AC'), "\x80");
    EXPECT_EQ(ansiFromCharacter(U'\u56FE'), "");
}

TEST_F(CodePageTest, Utf8CharactersAreWalkedWhole) {
    setActiveCodePage(kCodePageUtf8);
    EXPECT_EQ(activeCodePage(), kCodePageUtf8);
    // B, ü, 图, an emoji, then a stray continuation byte and a lead byte cut short.
    std::string text = "B\xC3\xBC\xE5\x9B\xBE\xF0\x9F\x98\x80\x80\xE5\x9B";
    struct Expected {
        char32_t code;
        size_t offset;
        size_t length;
    };
    const Expected expected[] = {{U'B', 0, 1},          {U'\u00FC', 1, 2},  {U'\u56FE', 3, 3},
                                 {U'\U0001F600', 6, 4}, {U'\uFFFD', 10, 1}, {U'\uFFFD', 11, 2}};
    std::vector<vorn::kernel::AnsiChar> chars = decodeAnsi(text);
    ASSERT_EQ(chars.size(), std::size(expected));
    for (size_t i = 0; i < chars.size(); ++i) {
        EXPECT_EQ(chars[i].code, expected[i].code) << i;
        EXPECT_EQ(chars[i].offset, expected[i].offset) << i;
        EXPECT_EQ(chars[i].length, expected[i].length) << i;
        for (size_t b = 0; b < chars[i].length; ++b) {
            EXPECT_EQ(ansiCharStart(text, chars[i].offset + b), chars[i].offset) << i << ' ' << b;
        }
        EXPECT_EQ(ansiCharLength(text, chars[i].offset), chars[i].length) << i;
    }
    EXPECT_EQ(ansiCharLength(text, text.size()), 0u);
    EXPECT_EQ(ansiFromCharacter(U'\u56FE'), "\xE5\x9B\xBE");
    EXPECT_EQ(ansiFromCharacter(char32_t{0xD800}), "");
}

}  // namespace
