// Every mistake in a text stops the make at its line, says what is wrong, and changes nothing.
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "ConfigText.h"

namespace vorn::test {
namespace {

// Runs each text through the parser and checks three things: it returns false, the error begins
// with the file name and the line, and the configuration handed in is as it was.
TEST(ConfigTextErrors, NameTheFileTheLineAndTheMistake) {
    struct Case {
        const char* text;
        int line;
        const char* message;  // a part of the message after "FILE:LINE: "
    };
    // Some rows sit right at a limit: 2147483648 is one more than a signed 32-bit number holds,
    // 0x100000000 one more than an unsigned one, 256 one more than a byte, and the face name has
    // 33 bytes for 32 places. otherbits = 0x8 is refused because bit 3 belongs to the edge. Of the
    // broken UTF-8, C3 lacks its second byte, C0 AF is an overlong form and ED A0 80 a surrogate.
    // C2 80 is well formed, but Windows-1252 uses 0x80 for the euro sign.
    const std::vector<Case> cases = {
        {"edge = left\n", 1, "stands before the first [section]"},
        {"[bar]\n[colours]\n", 2, "unknown section"},
        {"[bar]\nedge right\n", 2, "expected a [section] or a line 'key = value'"},
        {"[bar]\nEdge = right\n", 2, "expected a [section]"},
        {"[bar]\nwidth = 3\n", 2, "unknown key 'width' here"},
        {"# c\n\n[bar]\nedge = left\r\nedge = top\r\n", 5,
         "given twice in this section (first on line 4)"},
        {"[bar]\n[globals]\n[bar]\n", 3, "[bar] is given twice (first on line 1)"},
        {"[style app]\n[style app]\n", 2, "[style app] is given twice"},
        {"[bar]\nedge = middle\n", 2, "edge is right, left, top or bottom"},
        {"[bar]\nflags = ontop | sticky\n", 2, "flags are none or some of ontop, autohide, locked"},
        {"[bar]\nflags = ontop |\n", 2, "flags are none"},
        {"[bar]\nflags = ontop autohide\n", 2, "flags are none"},
        {"[bar]\nflags =\n", 2, "flags are none"},
        {"[style app]\nflags = icons | ontop\n", 2, "keepselection, joined by |"},
        {"[bar]\nother = 1\n", 2, "unknown key"},
        {"[bar]\notherbits = 0x8\n", 2,
         "otherbits may not hold the bits the other keys name (0x1F)"},
        {"[style global]\notherbits = 0x20\n", 2, "(0x3F)"},
        {"[bar]\narea = 0 0 1\n", 2, "an area is four numbers"},
        {"[bar]\narea = 0 0 1 nan\n", 2, "an area is four numbers"},
        {"[bar]\narea = 0 0 1 1e999\n", 2, "an area is four numbers"},
        {"[bar]\narea = 0 0 1 raw:7FC00000\n", 2, "an area is four numbers"},
        {"[bar]\narea = 0 0 1 0.5x\n", 2, "an area is four numbers"},
        {"[bar]\npreserved = 0x100000000\n", 2, "a number from 0 to 0xFFFFFFFF"},
        {"[bar]\nspare = -1\n", 2, "a number from 0 to 0xFFFFFFFF"},
        {"[style app]\nheight = 2147483648\n", 2, "a whole number from -2147483648"},
        {"[style app]\nitalic = 256\n", 2, "a number from 0 to 255"},
        {"[style app]\nplacement = 4\n", 2,
         "placement is iconleft, iconright, iconbelow or iconabove"},
        {"[style app]\ncolor = #12345\n", 2, "color is #RRGGBB"},
        {"[style app]\ncolor = 123\n", 2, "color is #RRGGBB"},
        {"[style app]\nface = Arial\n", 2, "expected one text in double quotes"},
        {"[style app]\nface = \"123456789012345678901234567890123\"\n", 2,
         "the face name has 33 bytes; it holds at most 32"},
        {"[style banner]\n", 1,
         "a style section is [style category], [style app] or [style global]"},
        {"[category Office]\n", 1, "[category \"NAME\"]"},
        {"[category \"Office\"\n", 1, "must end with ']'"},
        {"[category \"Office\"]\nfolder = \"/usr\n", 2, "a text without its closing quote"},
        {"[category \"Office\"]\nfolder = \"a\\qb\"\n", 2, "unknown escape"},
        {"[category \"Office\"]\nfolder = \"a\\x4\"\n", 2, "unknown escape"},
        {"[category \"Office\"]\nfolder = \"a\tb\"\n", 2,
         "a control character in a text; write it as \\x09"},
        {"[category \"Office\"]\nfolder = \"\xC3\"\n", 2, "not valid UTF-8"},
        {"[category \"Office\"]\nfolder = \"\xC0\xAF\"\n", 2, "not valid UTF-8"},
        {"[category \"Office\"]\nfolder = \"\xED\xA0\x80\"\n", 2, "not valid UTF-8"},
        {"[category \"Office\"]\nfolder = \"\xE4\xB8\xAD\"\n", 2,
         "U+4E2D has no byte in the ANSI code page (Windows-1252)"},
        {"[category \"Office\"]\nfolder = \"\xC2\x80\"\n", 2, "U+0080 has no byte"},
        {"[category \"Office\"]\nfolder = \"a\" \"b\"\n", 2, "expected one text"},
        {"[category \"Office\"]\nbutton = \"a\" | \"b\"\n", 2, "three quoted texts"},
        {"[category \"Office\"]\nbutton = \"a\" | b | \"c\"\n", 2, "three quoted texts"},
        {"[category \"Office\"]\nbutton = \"a\" \"b\" \"c\"\n", 2, "three quoted texts"},
        {"[category \"Office\"]\nicon = \"x\"\n", 2, "this section knows folder, button"},
        {"[globals]\nfolder = \"x\"\n", 2, "this section knows button"},
        {"[globals]\nbutton = \"a\" | \"b\" | \"c\" ]\n", 2, "three quoted texts"},
        {"[globals]\nbutton = \"a\" | \"b\" | \"c\" \x01\n", 2, "unexpected character"},
        {"[tools]\ncd = maybe\n", 2, "cd is on, off or a number"},
        {"[tools]\nclock = on\n", 2, "this section knows cd, history, phone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        config::Configuration untouched;
        // No text in the table names a category "kept", so a parser that cleared or filled its
        // output before it found the mistake would show up as a change in this list.
        untouched.categories = {{"kept", "", {}}};
        std::string error;

        EXPECT_FALSE(config::ParseConfigurationText(c.text, "my.txt", untouched, error));

        const std::string where = "my.txt:" + std::to_string(c.line) + ": ";
        // rfind with position 0 tries the start of the string and nothing else, so this asks for a
        // prefix: the message has to begin with, say, "my.txt:2: ".
        EXPECT_EQ(error.rfind(where, 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        ASSERT_EQ(untouched.categories.size(), 1u);
        EXPECT_EQ(untouched.categories[0].name, "kept");
    }
}

}  // namespace
}  // namespace vorn::test
