// The transcript's JSON: one object per line, texts as Windows-1252 turned into JSON escapes.
#include <fstream>
#include <string>

#include "Harness.h"
#include "Platform/Host/Event.h"
#include "Platform/Host/TranscriptFile.h"

namespace {

TEST(TranscriptTest, QuotesAnsiTextAsJson) {
    struct Case {
        std::string ansi;
        std::string json;
    };
    for (const Case& c : {Case{"plain", "\"plain\""}, Case{"a\"b\\c", "\"a\\\"b\\\\c\""},
                          Case{"l1\r\nl2\t", "\"l1\\r\\nl2\\t\""},
                          Case{std::string("\x01\x7f", 2), "\"\\u0001\\u007f\""},
                          Case{"\x80 \xe9 \x81", "\"\\u20ac \\u00e9 \\u0081\""}}) {
        EXPECT_EQ(vorn::host::jsonQuote(c.ansi), c.json) << c.ansi;
    }
}

TEST(TranscriptTest, WritesEachEventAsOneLine) {
    vorn::test::TempDir dir;
    {
        vorn::host::TranscriptFile file;
        ASSERT_TRUE(file.open((dir.path() / "t.jsonl").string()));
        file.write(vorn::host::Event("window").add("op", "create").add("rect", RECT{1, 2, 3, 4}));
        file.write(vorn::host::Event("exit").add("code", -1));
    }
    EXPECT_EQ(dir.read("t.jsonl"),
              "{\"ev\":\"window\",\"op\":\"create\",\"rect\":[1,2,3,4]}\n"
              "{\"ev\":\"exit\",\"code\":-1}\n");
}

}  // namespace
