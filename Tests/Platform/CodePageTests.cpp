// The code page: walking ANSI text a character at a time in both code pages the layer knows,
// taking the code page from the locale, the conversions that follow it and the boundary pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../Src/Platform/Kernel/CodePage.h"
#include "../../Src/Platform/Kernel/LocaleCodePage.h"
#include "../../Src/Platform/User/ProcessReset.h"
#include "../../Src/Platform/Win32.h"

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
    // The active code page is shared by the whole process, so each test puts Windows-1252 back for
    // those that follow.
    void TearDown() override { setActiveCodePage(1252); }
};

TEST_F(CodePageTest, Windows1252HasOneByteACharacter) {
    setActiveCodePage(1252);
    std::vector<vorn::kernel::AnsiChar> chars = decodeAnsi("Caf\xE9\x80");
    ASSERT_EQ(chars.size(), 5u);
    EXPECT_EQ(chars[3].code, U'\u00E9');
    EXPECT_EQ(chars[4].code, U'\u20AC');
    // Under Windows-1252 the second E9 is a character of its own, so it is its own start.
    EXPECT_EQ(ansiCharStart("\xE9\xE9", 1), 1u);
    EXPECT_EQ(ansiFromCharacter(U'\u20AC'), "\x80");
    // A character without a byte gives an empty string here, not the '?' that utf8ToAnsi puts in
    // its place.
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
        // Any byte within a character leads back to its first one: for the emoji, offsets 6 to 9
        // all give 6.
        for (size_t b = 0; b < chars[i].length; ++b) {
            EXPECT_EQ(ansiCharStart(text, chars[i].offset + b), chars[i].offset) << i << ' ' << b;
        }
        EXPECT_EQ(ansiCharLength(text, chars[i].offset), chars[i].length) << i;
    }
    // The length at the end is 0, so a walk that adds lengths has to stop there by itself or it
    // would never advance.
    EXPECT_EQ(ansiCharLength(text, text.size()), 0u);
    EXPECT_EQ(ansiFromCharacter(U'\u56FE'), "\xE5\x9B\xBE");
    // A lone surrogate is not a character and has no UTF-8 form, so nothing is made of it.
    EXPECT_EQ(ansiFromCharacter(char32_t{0xD800}), "");
}

}  // namespace

namespace {

using vorn::kernel::ansiToUtf8;
using vorn::kernel::utf8ToAnsi;

TEST(LocaleCodePageTest, AUtf8CharacterSetMeansTheUtf8CodePage) {
    struct Case {
        const char* codeset;
        UINT codePage;
    };
    // The name is recognised with or without the hyphen and in either case. Any other name here,
    // an empty one and null fall back to 1252.
    for (const Case& c : {Case{"UTF-8", 65001}, Case{"utf8", 65001}, Case{"ANSI_X3.4-1968", 1252},
                          Case{"ISO-8859-1", 1252}, Case{"", 1252}, Case{nullptr, 1252}}) {
        EXPECT_EQ(vorn::kernel::codePageForCodeset(c.codeset), c.codePage)
            << (c.codeset ? c.codeset : "null");
    }
}

TEST_F(CodePageTest, TheResetOfTheProcessGoesBackToWindows1252) {
    setActiveCodePage(kCodePageUtf8);
    EXPECT_EQ(GetACP(), 65001u);
    vorn::user::resetProcessForTests();
    EXPECT_EQ(GetACP(), 1252u);
    // E5 begins a three-byte UTF-8 character, but the DBCS test still says no, so it can't be used
    // to step through UTF-8 text.
    EXPECT_EQ(IsDBCSLeadByte(0xE5), FALSE) << "neither code page has DBCS lead bytes";
}

// CP_ACP converts in the active code page; 1252 named stays 1252; CP_UTF8 is always UTF-8.
TEST_F(CodePageTest, TheAnsiCodePageOfTheConversionsFollowsTheSetting) {
    struct Case {
        UINT active;
        UINT asked;
        std::string bytes;
        std::u16string wide;
    };
    const Case cases[] = {
        {1252, CP_ACP, "Caf\xE9", u"Caf\u00E9"},
        {65001, CP_ACP, "Caf\xC3\xA9 \xE5\x9B\xBE", u"Caf\u00E9 \u56FE"},
        {65001, 1252, "Caf\xE9", u"Caf\u00E9"},
        {1252, CP_UTF8, "\xF0\x9F\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.active) + " " + std::to_string(c.asked));
        setActiveCodePage(c.active);
        WCHAR wide[16] = {};
        // The length is passed explicitly, so no NUL is converted or counted and the result is
        // exactly the text's units: the four emoji bytes give 2.
        int count = MultiByteToWideChar(c.asked, 0, c.bytes.data(),
                                        static_cast<int>(c.bytes.size()), wide, 16);
        EXPECT_EQ(std::u16string(wide, static_cast<size_t>(count)), c.wide);
        char bytes[16] = {};
        count = WideCharToMultiByte(c.asked, 0, c.wide.data(), static_cast<int>(c.wide.size()),
                                    bytes, 16, nullptr, nullptr);
        EXPECT_EQ(std::string(bytes, static_cast<size_t>(count)), c.bytes);
    }
    // A program written for a one-byte code page passes MB_PRECOMPOSED, and ill-formed UTF-8 is
    // refused when it asks.
    setActiveCodePage(kCodePageUtf8);
    WCHAR wide[4];
    // The two bytes become one unit, so the flag is accepted under UTF-8 rather than failing the
    // call.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, "\xC3\xA9", 2, wide, 4), 1);
    // E9 opens a three-byte sequence that never comes. With MB_ERR_INVALID_CHARS the call returns
    // 0 and sets the error instead of substituting a character.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "\xE9", 1, wide, 4), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_UNICODE_TRANSLATION));
}

TEST_F(CodePageTest, CharNextAndCharPrevStepOverWholeCharacters) {
    struct Case {
        UINT codePage;
        std::string text;
        std::vector<size_t> starts;  // of every character, then the end
    };
    const Case cases[] = {
        {1252, "B\xFC\x80z", {0, 1, 2, 3, 4}},
        {65001, "B\xC3\xBC\xE5\x9B\xBE\xF0\x9F\x98\x80z", {0, 1, 3, 6, 10, 11}},
        {65001, "\x80\xE5\x9B", {0, 1, 3}},  // a stray byte and a character cut short
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        setActiveCodePage(c.codePage);
        const char* text = c.text.c_str();
        // Each neighbouring pair is checked both ways: in the UTF-8 row, next from 3 gives 6 and
        // previous from 6 gives 3. The last entry is the end, hence i + 1.
        for (size_t i = 0; i + 1 < c.starts.size(); ++i) {
            EXPECT_EQ(CharNextA(text + c.starts[i]) - text, static_cast<long>(c.starts[i + 1]))
                << i;
            EXPECT_EQ(CharPrevA(text, text + c.starts[i + 1]) - text,
                      static_cast<long>(c.starts[i]))
                << i;
        }
        const char* end = text + c.text.size();
        // Neither call leaves the string, so a loop has to compare with the end or the start to
        // know that it is done.
        EXPECT_EQ(CharNextA(end), end) << "the end stays";
        EXPECT_EQ(CharPrevA(text, text), text) << "the start stays";
    }
}

// The boundary pair: under UTF-8 the bytes pass as they are, under Windows-1252 they convert,
// a character without a byte becoming '?'.
TEST_F(CodePageTest, TextCrossesToUtf8AndBackInEitherCodePage) {
    struct Case {
        UINT codePage;
        std::string ansi;
        std::string utf8;
        std::string back;  // utf8ToAnsi(utf8)
        bool fits;
    };
    const Case cases[] = {
        {1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80", true},
        {1252, "??", "\xE5\x9B\xBE\xE5\xBD\xA2", "??", false},
        {1252, "?", "\xE9", "?", false},  // ill-formed UTF-8 from the file system
        {65001, "Caf\xC3\xA9 \xE5\x9B\xBE", "Caf\xC3\xA9 \xE5\x9B\xBE", "Caf\xC3\xA9 \xE5\x9B\xBE",
         true},
        {65001, "Caf\xE9", "Caf\xE9", "Caf\xE9", true},  // any name goes through unchanged
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        setActiveCodePage(c.codePage);
        // When characters were lost, the '?' in their place can't lead back to the original UTF-8,
        // so this direction is compared only where the text fits.
        if (c.fits) {
            EXPECT_EQ(ansiToUtf8(c.ansi), c.utf8);
        }
        EXPECT_EQ(utf8ToAnsi(c.utf8), c.back);
        // The lone byte E9 fits under UTF-8, where bytes pass unchanged, but not under
        // Windows-1252, where it would have to be decoded first.
        EXPECT_EQ(vorn::kernel::utf8FitsAnsi(c.utf8), c.fits);
    }
}

TEST_F(CodePageTest, AnOlderTextIsReadAsWindows1252OnlyUnderUtf8AndOnlyWhenItIsNotUtf8) {
    using vorn::kernel::ansiFromStoredText;
    setActiveCodePage(1252);
    EXPECT_EQ(ansiFromStoredText("Caf\xE9"), "Caf\xE9");
    setActiveCodePage(kCodePageUtf8);
    // E9 followed by a blank is not valid UTF-8, so the text is taken for Windows-1252 and each
    // high byte is converted: E9 to C3 A9 and 80 to E2 82 AC.
    EXPECT_EQ(ansiFromStoredText("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(ansiFromStoredText("Caf\xC3\xA9"), "Caf\xC3\xA9") << "UTF-8 stays";
    EXPECT_EQ(ansiFromStoredText("plain"), "plain");
}

TEST_F(CodePageTest, APrefixEndsBetweenTwoCharacters) {
    setActiveCodePage(kCodePageUtf8);
    const std::string text = "a\xE5\x9B\xBE\xF0\x9F\x98\x80";
    // The characters end at 1, 4 and 8. Room for 3 bytes gives 1, as the second character would
    // need 4, room for 7 gives 4, and room for 9 gives 8, the whole text.
    const size_t expected[] = {0, 1, 1, 1, 4, 4, 4, 4, 8, 8};  // for each room from 0 to 9
    for (size_t room = 0; room < std::size(expected); ++room) {
        EXPECT_EQ(vorn::kernel::ansiPrefixLength(text, room), expected[room]) << room;
    }
    EXPECT_EQ(vorn::kernel::ansiSequenceLength(0xF0), 4u);
    setActiveCodePage(1252);
    // The same bytes are single characters under Windows-1252, so a room of 2 is used in full even
    // though it cuts the UTF-8 sequence.
    EXPECT_EQ(vorn::kernel::ansiPrefixLength(text, 2), 2u);
    EXPECT_EQ(vorn::kernel::ansiSequenceLength(0xF0), 1u);
}

}  // namespace
