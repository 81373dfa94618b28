// The transcript's JSON: one object per line, texts in UTF-8 turned into JSON escapes; the
// program's ANSI texts are recorded in UTF-8 in either code page.
#include <fstream>
#include <string>

#include "Harness.h"
#include "Platform/Host/Event.h"
#include "Platform/Host/TranscriptFile.h"
#include "Platform/Kernel/CodePage.h"

namespace {

// Checks the way from a program's text to a line of the transcript: quoting as JSON, conversion
// from the active code page when an event is built, and writing events to a file. The active code
// page is shared state, so the test that changes it sets 1252 again at its end.
TEST(TranscriptTest, QuotesUtf8TextAsJson) {
    struct Case {
        std::string utf8;
        std::string json;
    };
    // A character beyond U+FFFF becomes a surrogate pair: U+1F600 gives d83d and de00. A lone byte
    // that is not valid UTF-8 becomes one U+FFFD, and the text after it is kept.
    for (const Case& c : {Case{"plain", "\"plain\""}, Case{"a\"b\\c", "\"a\\\"b\\\\c\""},
                          Case{"l1\r\nl2\t", "\"l1\\r\\nl2\\t\""},
                          Case{std::string("\x01\x7f", 2), "\"\\u0001\\u007f\""},
                          Case{"\xe2\x82\xac \xc3\xa9 \xc2\x81", "\"\\u20ac \\u00e9 \\u0081\""},
                          Case{"\xe5\x9b\xbe \xf0\x9f\x98\x80", "\"\\u56fe \\ud83d\\ude00\""},
                          Case{"bad \xe9 byte", "\"bad \\ufffd byte\""}}) {
        EXPECT_EQ(vorn::host::jsonQuote(c.utf8), c.json) << c.utf8;
    }
}

TEST(TranscriptTest, TheProgramsTextsAreRecordedInUtf8InEitherCodePage) {
    struct Case {
        UINT codePage;
        std::string ansi;
    };
    // Byte 0x80 is the euro sign in code page 1252, so both inputs are the same text.
    for (const Case& c : {Case{1252, "Caf\xe9 \x80"}, Case{65001, "Caf\xc3\xa9 \xe2\x82\xac"}}) {
        vorn::kernel::setActiveCodePage(c.codePage);
        vorn::host::Event event = vorn::host::Event("messagebox").addAnsi("text", c.ansi);
        EXPECT_EQ(event.str("text"), "Caf\xc3\xa9 \xe2\x82\xac") << c.codePage;
        EXPECT_EQ(event.toJson(), "{\"ev\":\"messagebox\",\"text\":\"Caf\\u00e9 \\u20ac\"}");
    }
    vorn::kernel::setActiveCodePage(1252);
}

TEST(TranscriptTest, WritesEachEventAsOneLine) {
    vorn::test::TempDir dir;
    {
        // The inner scope destroys the writer before the file is read back.
        vorn::host::TranscriptFile file;
        ASSERT_TRUE(file.open((dir.path() / "t.jsonl").string()));
        // A RECT is written as an array of left, top, right and bottom.
        file.write(vorn::host::Event("window").add("op", "create").add("rect", RECT{1, 2, 3, 4}));
        file.write(vorn::host::Event("exit").add("code", -1));
    }
    EXPECT_EQ(dir.read("t.jsonl"),
              "{\"ev\":\"window\",\"op\":\"create\",\"rect\":[1,2,3,4]}\n"
              "{\"ev\":\"exit\",\"code\":-1}\n");
}

}  // namespace
