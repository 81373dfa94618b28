// Help files and WinHelpA: the text format and its limits on hostile input, the layout of a
// topic into lines, the viewer on the headless host (opened, reused, raised, closed, navigated
// by mouse and keyboard, scrolled), the failures and their record, and the launcher's own file.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"
#include "Pixels.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/Shell/HelpFile.h"
#include "Platform/Shell/HelpLayout.h"
#include "Platform/Shell/HelpViewer.h"
#include "Platform/User/InputRouter.h"
#include "Platform/Win32.h"

namespace {

using vorn::shell::HelpBlock;
using vorn::shell::HelpFile;
using vorn::shell::HelpTopic;

// The plain text of a block, links included.
std::string textOf(const HelpBlock& block) {
    // Runs the spans together without marks, so a comparison of this text cannot tell where a link
    // starts or how many spans there are; linksOf and the span counts check that.
    std::string text;
    for (const auto& span : block.spans) text += span.text;
    return text;
}

// The links of a block as "text>target" strings.
std::vector<std::string> linksOf(const HelpBlock& block) {
    std::vector<std::string> links;
    for (const auto& span : block.spans) {
        // A negative target marks plain text. Zero or more is an index into the file's topics, so
        // a link to the second topic gives "Second topic>1".
        if (span.target >= 0) links.push_back(span.text + ">" + std::to_string(span.target));
    }
    return links;
}

// Mixes CR LF, LF and lone CR line ends on purpose; each must end a line by itself. The two
// headings that end in a lone CR would run into the next ones if only LF counted. The first line
// that is neither blank nor a comment is the title, and text between it and the first heading is
// dropped.
constexpr char kSample[] =
    "# a comment before the title\r\n"
    "\r\n"
    "  Sample Help  \r\n"
    "this line before the first topic is ignored\r\n"
    "== Contents ==\r\n"
    "First paragraph,\r\n"
    "  joined over lines.\r\n"
    "\r\n"
    "- [[Second topic]]\r\n"
    "- [[third TOPIC|The third]], and [[Nowhere]].\r\n"
    "  still the second bullet\r\n"
    "# a comment inside a topic\r\n"
    "- \r\n"
    "\r\n"
    "Unclosed [[ link and [[|empty]] target.\r\n"
    "== 10 Second topic ==\r\n"
    "Back to [[Contents]].\r\n"
    "=== 4294967295 Third topic ===\n"
    "\n"
    "== 4294967296 Too big ==\r"
    "== 2024 ==\r"
    "== 10 Duplicate number ==\n"
    "====\n"
    "not a heading above\n";

TEST(HelpParseTest, TopicsContextsBulletsAndLinks) {
    std::optional<HelpFile> file = vorn::shell::parseHelpText(kSample);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->title, "Sample Help");
    // Seven lines start with "==", but "====" holds no title and counts as text, which leaves six
    // topics.
    ASSERT_EQ(file->topics.size(), 6u);

    const HelpTopic& contents = file->topics[0];
    EXPECT_EQ(contents.title, "Contents");
    EXPECT_FALSE(contents.context);
    // The first two text lines make one paragraph, then come two bullets and the last paragraph.
    // The bullet with nothing after its dash adds no block.
    ASSERT_EQ(contents.blocks.size(), 4u);
    EXPECT_EQ(contents.blocks[0].kind, HelpBlock::Kind::Paragraph);
    EXPECT_EQ(textOf(contents.blocks[0]), "First paragraph, joined over lines.");
    EXPECT_EQ(contents.blocks[1].kind, HelpBlock::Kind::Bullet);
    EXPECT_EQ(linksOf(contents.blocks[1]), std::vector<std::string>{"Second topic>1"});
    EXPECT_EQ(contents.blocks[2].kind, HelpBlock::Kind::Bullet);
    EXPECT_EQ(textOf(contents.blocks[2]), "The third, and Nowhere. still the second bullet")
        << "an unknown target is plain text; a following line continues the bullet";
    // The link names its target in other letter case and before that topic appears in the text, so
    // matching ignores case and cannot depend on the order of the topics. The part after the bar
    // is what gets shown.
    EXPECT_EQ(linksOf(contents.blocks[2]), std::vector<std::string>{"The third>2"});
    // The unknown [[Nowhere]] loses its brackets and joins the text on both sides of it, so the
    // block holds the link and one plain span.
    EXPECT_EQ(contents.blocks[2].spans.size(), 2u) << "plain pieces merge";
    EXPECT_EQ(contents.blocks[3].kind, HelpBlock::Kind::Paragraph) << "the empty bullet is gone";
    // An opening without its own close, and a link whose target is empty, stay in the text with
    // their brackets. Only a well-formed link to an unknown topic is reduced to its words.
    EXPECT_EQ(textOf(contents.blocks[3]), "Unclosed [[ link and [[|empty]] target.");
    EXPECT_TRUE(linksOf(contents.blocks[3]).empty());

    EXPECT_EQ(file->topics[1].title, "Second topic");
    EXPECT_EQ(file->topics[1].context, 10u);
    ASSERT_EQ(file->topics[1].blocks.size(), 1u);
    EXPECT_EQ(linksOf(file->topics[1].blocks[0]), std::vector<std::string>{"Contents>0"});
    EXPECT_EQ(file->topics[2].title, "Third topic");
    // The largest number that fits in 32 bits is still taken as a context number, and extra equals
    // signs around the heading do no harm.
    EXPECT_EQ(file->topics[2].context, 4294967295u);
    EXPECT_TRUE(file->topics[2].blocks.empty());
    // One more than the 32-bit maximum is no context number. The digits then stay in the title
    // instead of wrapping round to 0.
    EXPECT_EQ(file->topics[3].title, "4294967296 Too big");
    EXPECT_FALSE(file->topics[3].context);
    // A number with no words after it is the title itself, since taking it as the context would
    // leave the topic without one.
    EXPECT_EQ(file->topics[4].title, "2024");
    EXPECT_FALSE(file->topics[4].context);
    EXPECT_EQ(file->topics[5].title, "Duplicate number");
    ASSERT_EQ(file->topics[5].blocks.size(), 1u);
    // The rejected heading line is ordinary text, so the line after it continues the same
    // paragraph, joined by a space.
    EXPECT_EQ(textOf(file->topics[5].blocks[0]), "==== not a heading above");

    // Topics 1 and 5 both carry the number 10. The lookup returns the lowest index, or -1 when no
    // topic has the number, and findTitle reports a miss in the same way.
    EXPECT_EQ(file->findContext(10), 1) << "the first of a number";
    EXPECT_EQ(file->findContext(11), -1);
    EXPECT_EQ(file->findTitle("SECOND topic"), 1);
    EXPECT_EQ(file->findTitle("Nowhere"), -1);
}

TEST(HelpParseTest, CharactersBecomeTheAnsiCodePage) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string title;
    };
    // Valid UTF-8 is converted: the three bytes of the euro sign become 0x80, and an ideograph
    // that the code page lacks becomes '?'. Without a mark, bytes that are not valid UTF-8 are
    // kept as they stand; with a mark the text is UTF-8 regardless, so a broken byte turns into
    // '?'. Control characters become spaces. Some literals are split because a hex escape would
    // otherwise swallow a following letter such as b, c or d.
    const Case cases[] = {
        {"Utf8", "Caf\xC3\xA9 \xE2\x82\xAC \xE4\xB8\xAD\n== T ==\n", "Caf\xE9 \x80 ?"},
        {"Utf8WithMark", "\xEF\xBB\xBFZ\xC3\xBCrich\n== T ==\n", "Z\xFCrich"},
        {"MarkWithBrokenUtf8",
         "\xEF\xBB\xBF"
         "a\xFF"
         "b\n== T ==\n",
         "a?b"},
        {"Windows1252", "Caf\xE9 \x80\n== T ==\n", "Caf\xE9 \x80"},
        {"ControlsAndTabs",
         "a\tb\x01"
         "c\x7F"
         "d\n== T ==\n",
         "a b c d"},
    };
    for (const Case& c : cases) {
        std::optional<HelpFile> file = vorn::shell::parseHelpText(c.bytes);
        ASSERT_TRUE(file) << c.name;
        EXPECT_EQ(file->title, c.title) << c.name;
    }
}

// Every string of a parsed file, to check the limits on.
struct Totals {
    size_t textBytes = 0;
    size_t blocks = 0;
    size_t links = 0;
    size_t longestBlock = 0;
    size_t longestTitle = 0;
    // Counts bytes below 0x20 and 0x7F left in block text; the parser replaces them, so the tests
    // expect zero.
    size_t controls = 0;
};

// Besides adding up, this checks two rules itself: the number of blocks in each topic, and that
// each link points at an existing topic. A caller gets those checks even if it reads only one of
// the totals.
Totals totalsOf(const HelpFile& file) {
    Totals totals;
    // The file's own title is measured first, so the title limit covers it along with the topic
    // titles.
    totals.longestTitle = file.title.size();
    for (const HelpTopic& topic : file.topics) {
        totals.longestTitle = std::max(totals.longestTitle, topic.title.size());
        totals.blocks += topic.blocks.size();
        EXPECT_LE(topic.blocks.size(), vorn::shell::kHelpMaxBlocksPerTopic);
        for (const HelpBlock& block : topic.blocks) {
            std::string text = textOf(block);
            totals.textBytes += text.size();
            totals.longestBlock = std::max(totals.longestBlock, text.size());
            for (const auto& span : block.spans) {
                if (span.target < 0) continue;
                ++totals.links;
                EXPECT_LT(static_cast<size_t>(span.target), file.topics.size());
            }
            totals.controls +=
                static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
                    // The cast matters where plain char is signed: there 0xE9 is negative, so it
                    // would compare below 0x20 and be counted as a control character.
                    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
                }));
        }
    }
    return totals;
}

std::string repeated(const std::string& piece, size_t times) {
    std::string out;
    // Some callers ask for hundreds of thousands of copies, so the space is taken once up front.
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

std::string junk(size_t size, unsigned seed) {
    // The standard fixes the output of this generator for a given seed, so a failing input comes
    // back the same on the next run and on another machine.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(HelpParseTest, HostileTextStaysWithinTheLimits) {
    using namespace vorn::shell;
    struct Case {
        const char* name;
        std::string bytes;
        bool parses;
        size_t topics;  // when it parses; 0: not checked
    };
    // Text without a heading does not parse at all, so most cases begin with this one to get past
    // that check and reach the limits. Its title is "a", which makes each [[a]] in the cases below
    // a link that resolves.
    const std::string topic = "== a ==\n";
    const Case cases[] = {
        {"Empty", "", false, 0},
        {"TitleOnly", "Just a title\nand text\n", false, 0},
        {"Junk", junk(200000, 1), false, 0},
        {"JunkAfterAHeading", topic + junk(200000, 2), true, 0},
        {"NulBytes", topic + std::string(100000, '\0'), true, 1},
        {"HugeLine", topic + std::string(3 * kHelpMaxLineBytes, 'x'), true, 1},
        {"HugeTitle", std::string(100000, 't') + "\n== " + std::string(100000, 'h') + " ==\n", true,
         1},
        {"LongParagraph", topic + repeated("word word word word\n", 40000), true, 1},
        {"ManyTopics", repeated(topic + "text\n", 3000), true, kHelpMaxTopics},
        {"ManyBullets", topic + repeated("- b\n", 200000), true, 1},
        {"ManyParagraphs", repeated("== t ==\n" + repeated("p\n\n", 900), 60), true, 60},
        {"ManyLinks", topic + repeated("[[a]]", 200000), true, 1},
        {"ManyBlocksOfLinks", topic + repeated("[[a]]\n\n", 100000), true, 1},
        {"UnclosedOpenings", topic + repeated("[[", 300000), true, 1},
        {"NestedOpenings", topic + repeated("[[[[a]]]]", 50000), true, 1},
        {"OnlyCarriageReturns", repeated("== a ==\rtext\r\r", 5000), true, kHelpMaxTopics},
        {"OverTheFileLimit", topic + std::string(kHelpMaxFileBytes + 4096, 'y'), true, 1},
    };
    for (const Case& c : cases) {
        std::optional<HelpFile> file = parseHelpText(c.bytes);
        // Stops the test on a mismatch, because everything below reads the parsed file. Inputs
        // that are meant to be refused are done after this check.
        ASSERT_EQ(file.has_value(), c.parses) << c.name;
        if (!file) continue;
        if (c.topics != 0) {
            EXPECT_EQ(file->topics.size(), c.topics) << c.name;
        }
        EXPECT_LE(file->topics.size(), kHelpMaxTopics) << c.name;
        Totals totals = totalsOf(*file);
        // Parsing may shorten text but not lengthen it: a line break inside a paragraph becomes
        // one space, and conversion from UTF-8 does not add bytes. The total is therefore bounded
        // by the input, or by the file limit when the input is longer.
        EXPECT_LE(totals.textBytes, std::min(c.bytes.size(), kHelpMaxFileBytes)) << c.name;
        EXPECT_LE(totals.blocks, kHelpMaxBlocks) << c.name;
        EXPECT_LE(totals.links, kHelpMaxLinks) << c.name;
        EXPECT_LE(totals.longestBlock, kHelpMaxBlockBytes) << c.name;
        EXPECT_LE(totals.longestTitle, kHelpMaxTitleBytes) << c.name;
        EXPECT_EQ(totals.controls, 0u) << c.name;
    }
}

TEST(HelpParseTest, LimitsCutWhatLiesBeyondThem) {
    using namespace vorn::shell;
    // The rest of an overlong line is thrown away, not carried over as a new line. Otherwise "
    // tail" or more of the x characters would show up in the block.
    std::optional<HelpFile> line = parseHelpText("== a ==\n" + std::string(10000, 'x') + " tail\n");
    ASSERT_TRUE(line);
    EXPECT_EQ(textOf(line->topics[0].blocks[0]), std::string(kHelpMaxLineBytes, 'x'));

    // 25000 links in paragraphs of ten, well within the other limits.
    std::string paragraph = repeated("[[a]] ", 10) + "\n\n";
    // 25 topics of 100 paragraphs with ten links each give the 25000. Spreading them out keeps the
    // limits on lines, blocks and topics from cutting the text first, so the link limit alone
    // decides the count.
    std::optional<HelpFile> links =
        parseHelpText(repeated("== a ==\n" + repeated(paragraph, 100), 25));
    ASSERT_TRUE(links);
    EXPECT_EQ(totalsOf(*links).links, kHelpMaxLinks) << "the first links stay links";
}

class HelpLoadTest : public ::testing::Test {
protected:
    // The tests write files here and then open them by bare relative names, so this has to be the
    // current directory while a test runs.
    vorn::test::TempDir dir;
};

TEST_F(HelpLoadTest, ErrorsOfTheFile) {
    using namespace vorn::shell;
    dir.write("good.hlp", "Title\n== Only ==\ntext\n");
    dir.write("junk.hlp", junk(5000, 3));
    // The heading's 8 bytes put the file just over the limit. The loader refuses such a file
    // outright, while parseHelpText, given text that long, cuts it and still succeeds.
    dir.write("large.hlp", "== a ==\n" + std::string(kHelpMaxFileBytes, 'z'));
    std::filesystem::create_directory(dir.path() / "folder.hlp");
    struct Case {
        const char* path;
        DWORD error;
    };
    const Case cases[] = {
        {"good.hlp", ERROR_SUCCESS},
        {"missing.hlp", ERROR_FILE_NOT_FOUND},
        {"nofolder/missing.hlp", ERROR_PATH_NOT_FOUND},
        {"junk.hlp", kErrorInvalidData},
        {"large.hlp", kErrorFileTooLarge},
        {"folder.hlp", ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        HelpLoad load = loadHelpFile(c.path);
        EXPECT_EQ(load.error, c.error) << c.path;
        // A load that fails must hand back no topics, so a caller cannot show half a file by
        // mistake; a load that succeeds has at least one.
        EXPECT_EQ(load.file.topics.empty(), c.error != ERROR_SUCCESS) << c.path;
    }
    // Root can read a file whatever its permission bits say, so under root the locked file would
    // open and the check would fail for no good reason.
    if (geteuid() != 0) {
        dir.write("locked.hlp", "== a ==\n");
        chmod((dir.path() / "locked.hlp").c_str(), 0);
        EXPECT_EQ(loadHelpFile("locked.hlp").error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
}

// A font of 6 pixels a character, links alike.
int sixEach(std::string_view text, bool) {
    // Counts bytes, not characters, so a character of three bytes is 18 pixels wide. The flag is
    // ignored, so all the boxes below can be worked out by hand.
    return static_cast<int>(text.size()) * 6;
}

TEST(HelpLayoutTest, LinesBreakAtSpacesAndLinksKeepTheirRuns) {
    std::optional<HelpFile> file = vorn::shell::parseHelpText(
        "== c ==\n"
        "one two three [[c|four five]]. six\n"
        "\n"
        "- Abcdefghijklmnopqrstuvwxyz\n"
        "- x\n");
    ASSERT_TRUE(file);
    // A width of 60 holds ten characters on a paragraph line. In a bullet the indent of 12 leaves
    // 48 pixels, or eight characters.
    vorn::shell::HelpLayoutMetrics metrics{
        .width = 60, .lineHeight = 10, .bulletIndent = 12, .blockGap = 9};
    vorn::shell::HelpPage page = vorn::shell::layoutHelpTopic(file->topics[0], metrics, sixEach);

    struct Expected {
        const char* text;
        RECT box;
        int link;
    };
    // "one two" takes 42 pixels and " three" would bring it to 78, so it wraps. "three" ends at
    // 30, a space leads to 36, and "four" ends at exactly 60, which still fits. The paragraph's
    // last line ends at 30, and the gap of 9 puts the first bullet at 39. Its four lines end at
    // 79, and a third of the gap, 3, puts the next bullet at 82.
    const Expected expected[] = {
        {"one two", {0, 0, 42, 10}, -1},
        {"three", {0, 10, 30, 20}, -1},
        {"four", {36, 10, 60, 20}, 0},       // a link word fits beside the line's text
        {"five", {0, 20, 24, 30}, 0},        // the link goes on on the next line
        {". six", {24, 20, 54, 30}, -1},     // and its full stop with it
        {"Abcdefgh", {12, 39, 60, 49}, -1},  // a word too long for a line breaks anywhere
        {"ijklmnop", {12, 49, 60, 59}, -1},
        {"qrstuvwx", {12, 59, 60, 69}, -1},
        {"yz", {12, 69, 24, 79}, -1},
        {"x", {12, 82, 18, 92}, -1},  // a third of the gap between bullets
    };
    // Must stop here on a mismatch, since the loop uses the index of a run to read the table of
    // expected ones.
    ASSERT_EQ(page.runs.size(), std::size(expected));
    for (size_t i = 0; i < page.runs.size(); ++i) {
        const auto& run = page.runs[i];
        EXPECT_EQ(run.text, expected[i].text) << i;
        EXPECT_TRUE(EqualRect(&run.box, &expected[i].box))
            << i << ": " << run.box.left << "," << run.box.top << "," << run.box.right << ","
            << run.box.bottom;
        EXPECT_EQ(run.link, expected[i].link) << i;
    }
    ASSERT_EQ(page.bullets.size(), 2u);
    EXPECT_EQ(page.bullets[0].y, 39);
    EXPECT_EQ(page.bullets[1].y, 82);
    // A run's link is an index into this list, and the list holds the topic index. "four" and
    // "five" are two runs of one link, so they share entry 0, and that entry leads to topic 0.
    EXPECT_EQ(page.linkTargets, std::vector<int>{0});
    // The page ends with its last line at 92; no gap is added below the last block.
    EXPECT_EQ(page.height, 92);
    // The three points lie in the boxes of "four", "five" and ". six". Both pieces of the broken
    // link answer with the same number, and plain text gives -1.
    EXPECT_EQ(vorn::shell::helpLinkAt(page, POINT{40, 15}), 0);
    EXPECT_EQ(vorn::shell::helpLinkAt(page, POINT{10, 25}), 0);
    EXPECT_EQ(vorn::shell::helpLinkAt(page, POINT{26, 25}), -1);
}

// Under UTF-8 a word too long for a line breaks between characters, never inside one: ten
// ideographs of 18 pixels each (six a byte) go three to a 60-pixel line.
TEST(HelpLayoutTest, ALongWordBreaksBetweenCharactersOfSeveralBytes) {
    // Parsing converts text to the active code page. Under 1252 the ideographs would already be
    // question marks by the time the layout saw them.
    vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageUtf8);
    std::string picture = "\xE5\x9B\xBE";
    std::string word;
    for (int i = 0; i < 10; ++i) word += picture;
    std::optional<HelpFile> file = vorn::shell::parseHelpText("== c ==\n" + word + "\n");
    ASSERT_TRUE(file);
    vorn::shell::HelpLayoutMetrics metrics{
        .width = 60, .lineHeight = 10, .bulletIndent = 12, .blockGap = 9};
    vorn::shell::HelpPage page = vorn::shell::layoutHelpTopic(file->topics[0], metrics, sixEach);
    std::vector<std::string> runs;
    for (const auto& run : page.runs) runs.push_back(run.text);
    std::string three = picture + picture + picture;
    // Three characters take 54 pixels and a fourth would need 72. Counting single bytes, ten would
    // fit, which would cut the fourth character after its first byte. Ten characters therefore
    // split as 3, 3, 3 and 1.
    EXPECT_EQ(runs, (std::vector<std::string>{three, three, three, picture}));
    // The code page is shared by the whole process, and other tests here, such as the one on the
    // ANSI code page, expect 1252.
    vorn::kernel::setActiveCodePage(1252);
}

TEST(HelpLayoutTest, MergedLinkWordsKeepTheirSpace) {
    std::optional<HelpFile> file = vorn::shell::parseHelpText("== c ==\n[[c|a b c]] d\n");
    ASSERT_TRUE(file);
    vorn::shell::HelpPage page =
        vorn::shell::layoutHelpTopic(file->topics[0], {.width = 600, .lineHeight = 10}, sixEach);
    ASSERT_EQ(page.runs.size(), 2u);
    // Words of one link on the same line become one run, spaces included: five characters, 30
    // pixels. The space after the link belongs to neither run, which is why "d" starts at 36.
    EXPECT_EQ(page.runs[0].text, "a b c");
    EXPECT_EQ(page.runs[0].box.right, 30);
    EXPECT_EQ(page.runs[1].box.left, 36);
}

// --- WinHelpA on the headless host -----------------------------------------------------------

constexpr char kTestHelp[] =
    "Test Help\n"
    "== Contents ==\n"
    "Pick one:\n"
    "\n"
    "- [[First]]\n"
    "- [[Long]]\n"
    "\n"
    "== 10 First ==\n"
    "The first topic. On to the [[Long]] one.\n"
    "== 20 Long ==\n";

std::string longTopicText() {
    std::string text;
    // This is appended straight after kTestHelp, so it becomes the body of that text's last
    // heading, "20 Long". A topic added at the end of kTestHelp would take these paragraphs over.
    // The blank lines keep them apart as 120 blocks, enough to need scrolling.
    for (int i = 0; i < 120; ++i) text += "Paragraph " + std::to_string(i) + " of many.\n\n";
    return text;
}

class WinHelpTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override { dir.write("Test.hlp", kTestHelp + longTopicText()); }

    // Searches afresh on each call, so it gives null once the viewer is closed. Tests that check
    // the closing keep the handle from before.
    static HWND viewer() { return FindWindowA(vorn::shell::kHelpViewerClass, nullptr); }

    static std::string shownTopic() {
        char title[256] = {};
        GetDlgItemTextA(viewer(), vorn::shell::kHelpTitleId, title, sizeof title);
        return title;
    }

    vorn::host::Event lastHelp() const {
        auto events = session.events("help");
        EXPECT_FALSE(events.empty());
        // Calling back() on an empty list is undefined, so a missing event fails the expectation
        // above and returns a placeholder; the test can then go on to its other checks.
        return events.empty() ? vorn::host::Event("none") : events.back();
    }

    void key(UINT virtualKey) {
        // Sends the press and the release through the input router, as real input goes, so focus
        // decides which window gets the key. The pump then delivers the messages, and the caller
        // can look at the result at once.
        vorn::user::inputRouter().key(virtualKey, true, {});
        vorn::user::inputRouter().key(virtualKey, false, {});
        session.pump();
    }

    void clickClient(POINT client) {
        // Takes a point in the viewer's client area and converts its own copy, since the router
        // works in screen coordinates. The move comes first so that the pointer is already there
        // when the button goes down.
        ClientToScreen(viewer(), &client);
        auto& router = vorn::user::inputRouter();
        router.mouse(vorn::host::MouseAction::Move, client);
        router.mouse(vorn::host::MouseAction::Press, client);
        router.mouse(vorn::host::MouseAction::Release, client);
        session.pump();
    }

    void clickButton(int id) {
        RECT r;
        HWND button = GetDlgItem(viewer(), id);
        GetWindowRect(button, &r);
        POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        // The window rectangle is in screen coordinates while clickClient expects client ones, so
        // the centre is converted here and converted back there.
        ScreenToClient(viewer(), &centre);
        clickClient(centre);
    }

    // The first pixel of link colour, scanning the client area row by row.
    static std::optional<POINT> firstLinkPixel() {
        RECT client;
        GetClientRect(viewer(), &client);
        // Going row by row makes the first hit a pixel of the topmost link: [[First]] in Contents
        // and [[Long]] in First. The point lies on the link's drawn text, so it can be clicked as
        // it is.
        for (int y = 0; y < client.bottom; ++y) {
            for (int x = 0; x < client.right; ++x) {
                if (vorn::test::pixelAt(viewer(), x, y) == vorn::shell::kHelpLinkColor) {
                    return POINT{x, y};
                }
            }
        }
        return std::nullopt;
    }

    // The pixels of the text area as one string, to tell whether it changed.
    static std::string textArea() {
        RECT client;
        GetClientRect(viewer(), &client);
        std::string pixels;
        // Leaves out the upper third and samples every third row and fourth column. The result
        // only serves to compare two moments, so it need not be a full picture.
        for (int y = client.bottom / 3; y < client.bottom; y += 3) {
            for (int x = 0; x < client.right; x += 4) {
                pixels += std::to_string(vorn::test::pixelAt(viewer(), x, y)) + ",";
            }
        }
        return pixels;
    }
};

TEST_F(WinHelpTest, ContentsOpensAVisibleUnownedViewer) {
    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTENTS, 0));
    session.pump();
    HWND hwnd = viewer();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_EQ(GetWindow(hwnd, GW_OWNER), nullptr);
    EXPECT_EQ(GetForegroundWindow(), hwnd);
    auto style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    // All the bits of the style must be present; comparing with nonzero would pass for a window
    // with only a caption.
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    char title[64] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    EXPECT_STREQ(title, "Test Help");
    EXPECT_EQ(shownTopic(), "Contents");
    // The first topic shown has nothing before it in the history, so Back starts out disabled.
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(hwnd, vorn::shell::kHelpBackButtonId)));
    EXPECT_TRUE(firstLinkPixel()) << "links are drawn in their colour";

    vorn::host::Event event = lastHelp();
    EXPECT_EQ(event.str("file"), "Test.hlp");
    EXPECT_EQ(event.num("command"), HELP_CONTENTS);
    EXPECT_EQ(event.str("topic"), "Contents");
    // A "result" is recorded only when a call fails, and then it holds the error code.
    EXPECT_EQ(event.find("result"), nullptr);
    EXPECT_TRUE(session.messageBoxes().empty());
}

TEST_F(WinHelpTest, ContextNumbersChooseTheTopic) {
    struct Case {
        ULONG_PTR context;
        const char* topic;
    };
    // No topic has the number 99. The call still succeeds and shows the first topic, while the
    // event keeps the number that was asked for.
    for (const Case& c : {Case{20, "Long"}, Case{10, "First"}, Case{99, "Contents"}}) {
        ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTEXT, c.context)) << c.context;
        EXPECT_EQ(shownTopic(), c.topic) << c.context;
        vorn::host::Event event = lastHelp();
        EXPECT_EQ(event.num("command"), HELP_CONTEXT);
        EXPECT_EQ(event.num("context"), static_cast<std::int64_t>(c.context));
        EXPECT_EQ(event.str("topic"), c.topic);
    }
}

TEST_F(WinHelpTest, ASecondCallReusesAndRaisesTheViewer) {
    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTENTS, 0));
    HWND first = viewer();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Other";
    RegisterClassA(&wc);
    HWND other = CreateWindowExA(0, "Other", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                 300, nullptr, nullptr, nullptr, nullptr);
    // The other window has to be in front first; otherwise finding the viewer in front later would
    // not show that the call raised it.
    ASSERT_EQ(GetForegroundWindow(), other);

    ASSERT_TRUE(WinHelpA(other, "Test.hlp", HELP_CONTEXT, 10));
    session.pump();
    EXPECT_EQ(viewer(), first);
    EXPECT_EQ(GetForegroundWindow(), first);
    // GW_HWNDPREV gives the window directly above in the stacking order.
    EXPECT_EQ(GetWindow(other, GW_HWNDPREV), first) << "raised above the other window";
    EXPECT_EQ(shownTopic(), "First");
    int created = 0;
    // Counts creations over the whole session, which also catches a viewer that was destroyed and
    // made again, something comparing handles could miss if the handle were reused.
    for (const auto& e : session.events("window")) {
        if (e.str("op") == "create" && e.str("class") == vorn::shell::kHelpViewerClass) ++created;
    }
    EXPECT_EQ(created, 1);
    key(VK_BACK);
    EXPECT_EQ(shownTopic(), "Contents") << "the second call's topic has the first behind it";
}

TEST_F(WinHelpTest, TheViewerOutlivesTheWindowThatAskedAndQuitClosesIt) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "Asker";
    RegisterClassA(&wc);
    HWND asker = CreateWindowExA(0, "Asker", "Asker", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(WinHelpA(asker, "Test.hlp", HELP_CONTENTS, 0));
    // Destroying a window also destroys the windows it owns, so the viewer survives this only
    // because it was not made a child or an owned window of the asker.
    DestroyWindow(asker);
    HWND hwnd = viewer();
    ASSERT_TRUE(IsWindow(hwnd));

    EXPECT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_QUIT, 0));
    EXPECT_FALSE(IsWindow(hwnd));
    vorn::host::Event event = lastHelp();
    EXPECT_EQ(event.num("command"), HELP_QUIT);
    // Closing shows no topic, so the event has none.
    EXPECT_EQ(event.find("topic"), nullptr);
    EXPECT_TRUE(WinHelpA(nullptr, nullptr, HELP_QUIT, 0)) << "nothing to close is fine";
}

TEST_F(WinHelpTest, DosNamesAreTakenFromTheCurrentDirectory) {
    std::filesystem::create_directory(dir.path() / "Media");
    dir.write("Media/Other.hlp", "== Elsewhere ==\ntext\n");
    // The backslash has to be turned into the host's separator for the file to be found.
    // HELP_INDEX has the same value as HELP_CONTENTS, so the first topic is shown.
    ASSERT_TRUE(WinHelpA(nullptr, "Media\\Other.hlp", HELP_INDEX, 0));
    EXPECT_EQ(shownTopic(), "Elsewhere");
    char title[64] = {};
    GetWindowTextA(viewer(), title, sizeof title);
    EXPECT_STREQ(title, "Other Help") << "without a title line, the file's name";
    // Puts a drive letter before the host's absolute path; the name must then lead to the file
    // itself and not be looked up below the current directory.
    std::string absolute = "C:" + (dir.path() / "Test.hlp").string();
    ASSERT_TRUE(WinHelpA(nullptr, absolute.c_str(), HELP_CONTENTS, 0));
    EXPECT_EQ(shownTopic(), "Contents");
    // If the history were kept across files, this key would lead back to "Elsewhere".
    key(VK_BACK);
    EXPECT_EQ(shownTopic(), "Contents") << "another file starts a new history";
}

TEST_F(WinHelpTest, FilesThatCannotBeShownFailWithTheirReason) {
    dir.write("Junk.hlp", junk(3000, 4));
    std::filesystem::create_directory(dir.path() / "Folder.hlp");
    struct Case {
        const char* file;
        UINT command;
        DWORD error;
        bool box;
    };
    // A file that cannot be found, read or understood is reported to the user in a box. The last
    // two cases fail on their arguments, an empty name and a command that is not supported, and
    // set only the error code.
    const Case cases[] = {
        {"Missing.hlp", HELP_CONTENTS, ERROR_FILE_NOT_FOUND, true},
        {"NoFolder\\Missing.hlp", HELP_CONTEXT, ERROR_PATH_NOT_FOUND, true},
        {"\\\\server\\share\\Net.hlp", HELP_CONTENTS, ERROR_PATH_NOT_FOUND, true},
        {"Junk.hlp", HELP_CONTENTS, vorn::shell::kErrorInvalidData, true},
        {"Folder.hlp", HELP_CONTENTS, ERROR_ACCESS_DENIED, true},
        {"", HELP_CONTENTS, ERROR_INVALID_PARAMETER, false},
        {"Test.hlp", 0x0105, ERROR_INVALID_PARAMETER, false},
    };
    for (const Case& c : cases) {
        // The session keeps all the boxes shown so far, so each case compares with the count from
        // before its own call.
        size_t boxes = session.messageBoxes().size();
        // Clears the error first, so a code left by the previous case cannot pass for this one's.
        SetLastError(0);
        EXPECT_FALSE(WinHelpA(nullptr, c.file, c.command, 0)) << c.file;
        EXPECT_EQ(GetLastError(), c.error) << c.file;
        vorn::host::Event event = lastHelp();
        EXPECT_EQ(event.str("file"), c.file);
        EXPECT_EQ(event.num("command"), c.command);
        EXPECT_EQ(event.num("result"), static_cast<std::int64_t>(c.error)) << c.file;
        EXPECT_EQ(event.find("topic"), nullptr);
        auto shown = session.messageBoxes();
        ASSERT_EQ(shown.size(), boxes + (c.box ? 1 : 0)) << c.file;
        if (c.box) {
            std::string name = std::filesystem::path(c.file).filename().string();
            // The host's path class does not split at backslashes, so "NoFolder\Missing.hlp" comes
            // through whole and is cut here to "Missing.hlp". For a name without a backslash, npos
            // + 1 wraps to 0 and the whole name stays.
            name = name.substr(name.find_last_of('\\') + 1);
            EXPECT_NE(shown.back().str("text").find(name), std::string::npos)
                << shown.back().str("text");
            EXPECT_EQ(shown.back().str("title"), "Help");
        }
        EXPECT_EQ(viewer(), nullptr) << c.file;
    }
}

TEST_F(WinHelpTest, AClickOnALinkGoesToItsTopicAndTheButtonsGoBack) {
    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTENTS, 0));
    session.pump();
    std::optional<POINT> link = firstLinkPixel();
    ASSERT_TRUE(link);
    clickClient(*link);
    EXPECT_EQ(shownTopic(), "First");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(viewer(), vorn::shell::kHelpBackButtonId)));

    link = firstLinkPixel();
    ASSERT_TRUE(link);
    clickClient(*link);
    EXPECT_EQ(shownTopic(), "Long");
    clickButton(vorn::shell::kHelpBackButtonId);
    EXPECT_EQ(shownTopic(), "First");
    // The Contents button counts as a visit of its own. After Back the history is Contents, First;
    // the button makes it Contents, First, Contents. That is why the first backspace below shows
    // First, the second shows Contents and the third has nowhere to go.
    clickButton(vorn::shell::kHelpContentsButtonId);
    EXPECT_EQ(shownTopic(), "Contents");
    key(VK_BACK);
    EXPECT_EQ(shownTopic(), "First") << "the keys reach the viewer after a button click";
    key(VK_BACK);
    EXPECT_EQ(shownTopic(), "Contents");
    key(VK_BACK);
    EXPECT_EQ(shownTopic(), "Contents") << "nothing further back";
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(viewer(), vorn::shell::kHelpBackButtonId)));

    clickClient(POINT{5, 200});
    EXPECT_EQ(shownTopic(), "Contents") << "a click beside the links does nothing";
}

TEST_F(WinHelpTest, TabAndEnterFollowLinksAndEscapeCloses) {
    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTENTS, 0));
    session.pump();
    key(VK_RETURN);
    EXPECT_EQ(shownTopic(), "Contents") << "no link is marked yet";
    // The first Tab marks [[First]] and the second marks [[Long]]; Enter follows the marked link.
    key(VK_TAB);
    key(VK_TAB);
    key(VK_RETURN);
    EXPECT_EQ(shownTopic(), "Long") << "the second link";
    key(VK_BACK);
    // Three Tabs pass First and Long and end with no link marked, so Enter does nothing. This also
    // shows that going back clears the old mark: counting on from Long, the third Tab would land
    // on Long again and Enter would open it.
    key(VK_TAB);
    key(VK_TAB);
    key(VK_TAB);
    key(VK_RETURN);
    EXPECT_EQ(shownTopic(), "Contents") << "after the last link none is marked";
    // The handle is taken now because there is no viewer left to find after Escape.
    HWND hwnd = viewer();
    key(VK_ESCAPE);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WinHelpTest, LongTopicsScroll) {
    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTEXT, 10));
    session.pump();
    std::string top = textArea();
    key(VK_NEXT);
    EXPECT_EQ(textArea(), top) << "a short topic does not scroll";

    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTEXT, 20));
    session.pump();
    top = textArea();
    // Each key starts from the top again, so each one has to move the text by itself and cannot
    // pass on the movement of the one before.
    for (UINT k : {VK_NEXT, VK_DOWN, VK_END}) {
        key(VK_HOME);
        key(k);
        EXPECT_NE(textArea(), top) << k;
    }
    key(VK_END);
    std::string end = textArea();
    key(VK_NEXT);
    EXPECT_EQ(textArea(), end) << "no further than the end";
    key(VK_UP);
    EXPECT_NE(textArea(), end);
    // The high word of wParam holds the wheel's turn; a positive value is a turn away from the
    // user, which scrolls up.
    SendMessageA(viewer(), WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    session.pump();
    key(VK_HOME);
    EXPECT_EQ(textArea(), top);
    // The cast keeps the low 16 bits, 0xFF88, which the receiver reads back as the signed value
    // -120. The view is at the top again, so any change comes from this turn alone.
    SendMessageA(viewer(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    session.pump();
    EXPECT_NE(textArea(), top) << "the wheel turned towards the user scrolls down";
}

TEST_F(WinHelpTest, TheWheelScrollsTheViewerWhereverThePointerIs) {
    ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTEXT, 20));
    session.pump();
    std::string top = textArea();
    // On one of its buttons the focus passes the wheel on to the viewer.
    SetFocus(GetDlgItem(viewer(), vorn::shell::kHelpContentsButtonId));
    auto& router = vorn::user::inputRouter();
    router.wheel(POINT{2, 2}, -WHEEL_DELTA);
    session.pump();
    EXPECT_NE(textArea(), top);
    // A turn back by the same amount must return to exactly the starting picture, so both
    // directions move by equal steps.
    router.wheel(POINT{2, 2}, WHEEL_DELTA);
    session.pump();
    EXPECT_EQ(textArea(), top);
}

// --- The launcher's own help file -------------------------------------------------------------

TEST(WinHelpDpiTest, At192DpiTheViewersButtonsAndTextAreTwiceTheSize) {
    struct Shown {
        RECT button{};
        LONG textHeight = 0;
        int titleTop = 0;
    };
    Shown at[2];
    for (int i = 0; i < 2; ++i) {
        vorn::test::TempDir dir;
        // The resolution belongs to the session, so each pass starts its own and opens the viewer
        // anew. The larger screen leaves room for a window of twice the size. The session is
        // declared after the directory and so ends first, while the help file still exists.
        vorn::test::HeadlessSession session(i == 0 ? "dpi 96\n" : "screen 2048 1536\ndpi 192\n");
        dir.write("Test.hlp", kTestHelp);
        ASSERT_TRUE(WinHelpA(nullptr, "Test.hlp", HELP_CONTENTS, 0));
        session.pump();
        HWND viewer = FindWindowA(vorn::shell::kHelpViewerClass, nullptr);
        ASSERT_NE(viewer, nullptr);
        GetWindowRect(GetDlgItem(viewer, vorn::shell::kHelpContentsButtonId), &at[i].button);
        HWND title = GetDlgItem(viewer, vorn::shell::kHelpTitleId);
        RECT titleRect{};
        GetWindowRect(title, &titleRect);
        POINT corner{titleRect.left, titleRect.top};
        // The title's position is wanted relative to the viewer's client area, free of where the
        // window stands on the screen and of its frame.
        ScreenToClient(viewer, &corner);
        at[i].titleTop = corner.y;
        HDC hdc = GetDC(title);
        // A device context from GetDC does not carry the control's font. The font is fetched from
        // the control and selected, or the metrics would describe the default one. The old font
        // goes back in before the release.
        HGDIOBJ old =
            SelectObject(hdc, reinterpret_cast<HGDIOBJ>(SendMessageA(title, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        GetTextMetricsA(hdc, &tm);
        SelectObject(hdc, old);
        ReleaseDC(title, hdc);
        at[i].textHeight = tm.tmHeight;
    }
    EXPECT_EQ(at[0].button.right - at[0].button.left, 75);
    EXPECT_EQ(at[0].button.bottom - at[0].button.top, 23);
    EXPECT_EQ(at[1].button.right - at[1].button.left, 150);
    EXPECT_EQ(at[1].button.bottom - at[1].button.top, 46);
    // Fits a bar that doubles with one pixel below it that does not: a bar of height b puts the
    // title at b + 1, and twice the bar puts it at 2b + 1, which is 2(b + 1) - 1.
    EXPECT_EQ(at[1].titleTop, 2 * at[0].titleTop - 1) << "below a bar twice as high";
    // Font heights are rounded to whole pixels, so the doubled height may be off by a little.
    EXPECT_NEAR(at[1].textHeight, 2 * at[0].textHeight, 2);
}

TEST(ShippedHelpTest, VornbarHlpHasAContentsThatLinksEveryTopic) {
    std::string path = VORN_SOURCE_DIR "/Resources/Help/Vornbar.hlp";
    vorn::shell::HelpLoad load = vorn::shell::loadHelpFile(path);
    ASSERT_EQ(load.error, static_cast<DWORD>(ERROR_SUCCESS));
    const HelpFile& file = load.file;
    EXPECT_EQ(file.title, "Vornbar Help");
    EXPECT_GE(file.topics.size(), 8u);
    EXPECT_LE(file.topics.size(), 12u);
    EXPECT_EQ(file.topics[0].title, "Contents");

    // Indexed by topic. Entry 0 stands for the contents topic itself, and the loop below starts at
    // 1, so it need not be linked.
    std::vector<bool> listed(file.topics.size(), false);
    for (const HelpBlock& block : file.topics[0].blocks) {
        for (const auto& span : block.spans) {
            if (span.target >= 0) listed[static_cast<size_t>(span.target)] = true;
        }
    }
    std::vector<DWORD> contexts;
    for (size_t i = 1; i < file.topics.size(); ++i) {
        EXPECT_TRUE(listed[i]) << file.topics[i].title << " is not listed in the contents";
        EXPECT_FALSE(file.topics[i].blocks.empty()) << file.topics[i].title;
        // Stops the test when the number is missing, because the next lines read it.
        ASSERT_TRUE(file.topics[i].context) << file.topics[i].title;
        // Context numbers must be unique: findContext returns the first match, so a later topic
        // with the same number could not be opened by it.
        EXPECT_EQ(std::count(contexts.begin(), contexts.end(), *file.topics[i].context), 0)
            << file.topics[i].title;
        contexts.push_back(*file.topics[i].context);
    }

    // Every [[...]] of the source became a link: none was left as text for a missing topic.
    std::ifstream in(path);
    std::string line;
    size_t written = 0;
    while (std::getline(in, line)) {
        // The parser drops comment lines, so brackets in them never become links and must not be
        // counted.
        if (line.starts_with("#")) continue;
        // Goes on two characters after each find, past the opening just counted, so several links
        // on one line are each counted once.
        for (size_t at = line.find("[["); at != std::string::npos; at = line.find("[[", at + 2)) {
            ++written;
        }
    }
    size_t resolved = 0;
    for (const HelpTopic& topic : file.topics) {
        for (const HelpBlock& block : topic.blocks) {
            for (const auto& span : block.spans) resolved += span.target >= 0 ? 1 : 0;
        }
    }
    // Equal counts mean that no link names a missing topic and none was left unclosed; either
    // would stay as plain text with a negative target and lower the resolved count.
    EXPECT_EQ(resolved, written);
}

}  // namespace
