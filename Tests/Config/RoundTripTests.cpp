// A valid data file goes through the text and comes back byte for byte; the text shows every
// field under its own name; a text written by hand needs only what differs from the defaults.
#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "ConfigText.h"

namespace vorn::test {
namespace {

using config::Configuration;

// Turns a comparison of binary strings into a short result, so that a failed check prints a
// position and not two whole files. The loop stops at the first byte that differs or at the end of
// the shorter string: "abc" against "abcd" gives "differs at byte 3 of 3/4".
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    if (at == a.size() && at == b.size()) return "identical";
    return "differs at byte " + std::to_string(at) + " of " + std::to_string(a.size()) + "/" +
           std::to_string(b.size());
}

// Uses EXPECT and not ASSERT, because GoogleTest's fatal checks cannot stand in a function that
// returns a value. After a failed parse the caller therefore goes on with the configuration as it
// stands.
Configuration Parse(const std::string& text) {
    Configuration parsed;
    std::string error;
    EXPECT_TRUE(config::ParseConfigurationText(text, "test.txt", parsed, error)) << error;
    return parsed;
}

// Overwrites four bytes of a built file, for what the writer cannot express.
void Patch(std::string& bytes, std::size_t offset, std::uint32_t value) {
    // Lowest byte first, so 0x7FC00001 is stored as 01 00 C0 7F. The four bytes have to lie within
    // the string already, as indexing does not make it grow.
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

// Adds up to byte 76. The styles lie 88 bytes apart, so adding 88 gives the face name of the next
// style.
constexpr std::size_t kCategoryFace = 28 + 20 + 28;  // categoryStyle, font, lfFaceName
constexpr std::size_t kBarArea = 12;

TEST(ConfigRoundTrip, DataFileThroughTextIsByteIdentical) {
    std::string everyByte;
    for (int b = 1; b < 256; ++b) everyByte += static_cast<char>(b);
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
    };
    const std::vector<Case> cases = {
        {"every field set", [] { return RichFile().bytes(); }},
        {"no records", [] { return df::DataFile{}.bytes(); }},
        {"categories of the same name",
         [] {
             df::DataFile file;
             file.categories = {{"Tools", "/a/", {{"", "x", ""}}}, {"Tools", "/b/", {}}};
             return file.bytes();
         }},
        {"every byte value and inner zeros in texts",
         [&] {
             df::DataFile file;
             // The explicit length of 12 is needed: a string built from the bare literal would end
             // at the zero after "before".
             file.categories = {
                 {everyByte, std::string("before\0after", 12), {{"", everyByte, ""}}}};
             file.globals = {{std::string("\0", 1), std::string(3, '\0'), "\"\\"}};
             return file.bytes();
         }},
        {"face names of 32 bytes and with bytes after their zero",
         [] {
             std::string bytes = df::DataFile{}.bytes();
             bytes.replace(kCategoryFace, 32, std::string(32, 'F'));
             // 13 bytes and 19 zeros make up the 32 of the field, so the records behind it do not
             // move. The bytes after the zero that ends "Arial" have to survive as well.
             bytes.replace(kCategoryFace + 88, 32,
                           std::string("Arial\0junk\0\0x", 13) + std::string(19, '\0'));
             return bytes;
         }},
        {"floats that decimal text could round",
         [] {
             std::string bytes = RichFile().bytes();
             // 0.1f has no exact binary value, so too few digits would give back a neighbour;
             // -0.0f compares equal to 0 and shows a lost sign in its bits alone; the last two are
             // the smallest and largest finite magnitudes.
             const float values[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                     std::numeric_limits<float>::max()};
             for (int i = 0; i < 4; ++i) {
                 Patch(bytes, kBarArea + 4 * i, std::bit_cast<std::uint32_t>(values[i]));
             }
             return bytes;
         }},
        {"floats that decimal text cannot carry",
         [] {
             std::string bytes = RichFile().bytes();
             // In IEEE 754 these are a NaN with a payload, minus infinity, plus infinity and a
             // negative NaN with its other bits set. They go in as bit patterns so that the exact
             // payloads reach the file.
             const std::uint32_t bits[] = {0x7FC00001u, 0xFF800000u, 0x7F800000u, 0xFFFFFFFFu};
             for (int i = 0; i < 4; ++i) Patch(bytes, kBarArea + 4 * i, bits[i]);
             return bytes;
         }},
        {"every edge and placement, all unknown bits",
         [] {
             std::string bytes = RichFile().bytes();
             // Gives 0xFFFFFFED: the bits above 0x1F that no key names, edge 1 in bits 3 and 4,
             // and two of the three flags in the low bits.
             Patch(bytes, 4, 0xFFFFFFE0u | (1u << 3) | 0x5);
             Patch(bytes, 28 + 16, 0xFFFFFFC0u | 0x3F);
             Patch(bytes, 116 + 16, 0);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.bytes();
        std::string text = config::ConfigurationText(Read(bytes));

        Configuration made = Parse(text);

        // The first check shows that nothing was lost on the way through the text, the second that
        // showing the result again gives the same text.
        EXPECT_EQ(FirstDifference(Write(made), bytes), "identical");
        EXPECT_EQ(config::ConfigurationText(made), text);
    }
}

TEST(ConfigRoundTrip, BytesAfterTheLastRecordAreLeftOut) {
    df::DataFile file = RichFile();
    // Taken before the tail is added, so its size is the place where the reader has to stop.
    std::string records = file.bytes();
    file.trailing = "ignored tail";

    config::DataFileRead read = config::ReadDataFile(file.bytes());

    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.usedBytes, records.size());
    EXPECT_EQ(FirstDifference(Write(read.config), records), "identical");
}

// The block of lines under a section header, up to the next blank line.
std::string Section(const std::string& text, const std::string& header) {
    std::size_t start = text.find(header + "\n");
    if (start == std::string::npos) return "";
    std::size_t end = text.find("\n\n", start);
    // The added 1 keeps the newline of the block's last line, so a search for a line with a
    // newline on both sides finds the last one too.
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
}

TEST(ConfigText, ShowsEachFieldUnderItsName) {
    const std::string text = config::ConfigurationText(Read(RichFile().bytes()));
    struct Line {
        const char* section;
        const char* line;
    };
    const std::vector<Line> lines = {
        {"[bar]", "edge = bottom"},
        {"[bar]", "flags = ontop | autohide | locked"},
        {"[bar]", "otherbits = 0x00000100"},
        {"[bar]", "area = 0.1 0.2 0.3 0.4"},
        {"[bar]", "toolboxarea = 0 0.625 0.25 0.125"},
        {"[bar]", "meterarea = 0 0.75 0.25 0.25"},
        {"[bar]", "preserved = 0xCAFEF00D"},
        {"[bar]", "spare = 0x12345678"},
        {"[style category]", "area = 0 0 0.25 0.5"},
        {"[style category]", "flags = icons | captions | keepselection"},
        {"[style category]", "placement = iconbelow"},
        {"[style category]", "otherbits = 0x00000040"},
        {"[style category]", "face = \"Arial\""},
        {"[style category]", "height = -13"},
        {"[style category]", "width = 5"},
        {"[style category]", "escapement = 900"},
        {"[style category]", "orientation = -900"},
        {"[style category]", "weight = 700"},
        {"[style category]", "italic = 1"},
        {"[style category]", "underline = 2"},
        {"[style category]", "strikeout = 3"},
        {"[style category]", "charset = 4"},
        {"[style category]", "outprecision = 5"},
        {"[style category]", "clipprecision = 6"},
        {"[style category]", "quality = 7"},
        {"[style category]", "pitchandfamily = 8"},
        {"[style category]", "color = #332211"},
        {"[style category]", "linegap = -2"},
        {"[style app]", "flags = captions"},
        {"[style app]", "placement = iconabove"},
        {"[style app]", "charset = 161"},
        {"[style app]", "color = 0x01020304"},
        {"[style app]", "linegap = 3"},
        {"[style global]", "flags = smallicons"},
        {"[style global]", "placement = iconright"},
        {"[style global]", "otherbits = 0x80000000"},
        {"[style global]", "face = \"\""},
        {"[category \"Office\"]", "folder = \"/usr/share/applications/\""},
        {"[category \"Office\"]", "button = \"libreoffice-\" | \"writer\" | \".desktop\""},
        {"[category \"Office\"]", "button = \"\" | \"calc\" | \".desktop\""},
        {"[category \"\"]", "folder = \"\""},
        {"[category \"Odd \\\"quote\\\" \\\\ | ] [x]\"]", "folder = \"C:\\\\Programs\\\\\""},
        {"[category \"Odd \\\"quote\\\" \\\\ | ] [x]\"]",
         "button = \"\xC3\xA9\xE2\x82\xAC\" | \"a | b\" | \"\\x01\\x7F\\xA0\\xAD\\x81\""},
        {"[globals]", "button = \"/usr/bin/\" | \"xterm\" | \"\""},
        {"[globals]", "button = \"\" | \"\" | \"\""},
    };
    for (const Line& line : lines) {
        // The newlines on both sides demand a whole line: "width = 5" is not satisfied by "width =
        // 50". The header line supplies the newline before the first key.
        EXPECT_NE(Section(text, line.section).find(std::string("\n") + line.line + "\n"),
                  std::string::npos)
            << line.section << " lacks: " << line.line << "\n"
            << text;
    }
    EXPECT_LT(text.find("[category \"Office\"]"), text.find("[category \"\"]"));
    EXPECT_EQ(text.find("[tools]"), std::string::npos) << "no tool file was read";
}

TEST(ConfigText, AHandWrittenTextNeedsOnlyWhatDiffersFromTheDefaults) {
    // Mixes what people and editors produce: a byte order mark, both kinds of line end, spaces
    // around a line, a placement given by number and sections without a blank line between them.
    const std::string text =
        "\xEF\xBB\xBF# my bar\r\n"
        "[bar]\r\n"
        "  edge = left   \r\n"
        "flags = autohide|locked\r\n"
        "\r\n"
        "[style app]\n"
        "placement = 2\n"
        "color = #FF8000\n"
        "face = \"Caf\xC3\xA9 \\x80\"\n"
        "[category \"Web\"]\n"
        "button = \"\" | \"firefox-esr\" | \".desktop\"\n"
        "[tools]\n"
        "cd = off\n"
        "phone = 7\n";
    Configuration expected = config::DefaultConfiguration();
    expected.header.barFlags = config::kBarAutoHide | config::kBarLocked | (1u << 3);
    // Placement 2 lands in bits 3 and 4. The or keeps the flags of the default style, and gives 2
    // as long as bit 3 is clear in it.
    expected.header.appStyle.flags |= 2u << 3;
    // Red is the lowest byte of the stored colour, so #FF8000 becomes 0x000080FF.
    expected.header.appStyle.font.textColor = 0x000080FF;
    // The two UTF-8 bytes of the accented letter become the one byte E9, while the escape \x80
    // gives its byte as it stands.
    expected.header.appStyle.font.faceName = "Caf\xE9 \x80";
    expected.categories = {{"Web", "", {{"", "firefox-esr", ".desktop"}}}};

    Configuration parsed = Parse(text);

    EXPECT_EQ(FirstDifference(Write(parsed), Write(expected)), "identical");
    ASSERT_TRUE(parsed.tools.has_value());
    EXPECT_EQ(parsed.tools->cdTool, 0u);
    EXPECT_EQ(parsed.tools->historyTool, 1u);
    EXPECT_EQ(parsed.tools->phoneTool, 7u);

    const std::string shown = config::ConfigurationText(parsed);
    // The key that was left out is written too, 0 and 1 turn into off and on, and 7 stays a
    // number.
    EXPECT_NE(shown.find("[tools]\ncd = off\nhistory = on\nphone = 7\n"), std::string::npos);
    Configuration again = Parse(shown);
    EXPECT_EQ(FirstDifference(Write(again), Write(parsed)), "identical");
    EXPECT_EQ(config::ConfigurationText(again), shown);
}

TEST(ConfigText, AnEmptyTextIsTheDefaultConfiguration) {
    Configuration parsed = Parse("");
    EXPECT_EQ(Write(parsed), Write(config::DefaultConfiguration()));
    EXPECT_FALSE(parsed.tools.has_value());
}

TEST(ConfigModel, ToolFileOfAnySizeReads) {
    struct Case {
        std::vector<std::uint32_t> values;
        config::ToolSettings expected;
        const char* missing;  // named in the warning, "" for none
    };
    // A longer file is read up to its third value. For a value that a shorter file lacks, the
    // setting is 1 and the warning names it: {0, 0} gives {0, 0, 1} and "phoneTool missing".
    const std::vector<Case> cases = {
        {{0, 1, 5}, {0, 1, 5}, ""},
        {{0, 0, 0, 9}, {0, 0, 0}, ""},
        {{0, 0}, {0, 0, 1}, "phoneTool"},
        {{}, {1, 1, 1}, "cdTool, historyTool, phoneTool"},
    };
    for (const Case& c : cases) {
        config::ToolFileRead read = config::ReadToolFile(df::ToolFileBytes(c.values));
        EXPECT_EQ(read.tools.cdTool, c.expected.cdTool);
        EXPECT_EQ(read.tools.historyTool, c.expected.historyTool);
        EXPECT_EQ(read.tools.phoneTool, c.expected.phoneTool);
        if (*c.missing == '\0') {
            EXPECT_EQ(read.warning, "");
        } else {
            EXPECT_NE(read.warning.find(std::string(c.missing) + " missing"), std::string::npos)
                << read.warning;
        }
    }
    EXPECT_EQ(config::WriteToolFile({0, 1, 5}), df::ToolFileBytes({0, 1, 5}));
}

}  // namespace
}  // namespace vorn::test
