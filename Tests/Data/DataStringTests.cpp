// Length-prefixed Strings on any open file, as the phone book uses them too: what is written
// reads back, a String grown over several chunks arrives whole, and each bad String fails with
// the text still owned by its place.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataTestSupport.h"

namespace vorn::test {
namespace {

namespace df = vorn::datafile;

using DataStringTest = DataTest;

// Sets the sizes of the long texts below. The stored length counts the closing zero, so kChunk - 1
// characters fill 65536 bytes exactly and kChunk characters need 65537.
constexpr size_t kChunk = 64 * 1024;

TEST_F(DataStringTest, WrittenStringsReadBackInOrder) {
    const std::vector<std::string> texts = {
        "",
        "Office",
        "C:\\Program Files\\Accessories\\",
        "Caf\xe9 \xa9 \xff",
        std::string(kChunk - 1, 'a'),  // a String of exactly one chunk
        std::string(kChunk, 'b'),      // one byte into the second chunk
        std::string(3 * kChunk + 17, 'c'),
    };
    FILE* file = fopen("Strings.bin", "w+b");
    ASSERT_NE(file, nullptr);
    std::string expectedBytes;
    for (const std::string& text : texts) {
        EXPECT_EQ(Data_WriteString(file, text.c_str()), 1);
        expectedBytes += df::StringBytes(text);
    }
    // The check below reads the file by name, so bytes still in the stream's buffer have to reach
    // it first.
    fflush(file);
    EXPECT_EQ(dir.read("Strings.bin"), expectedBytes);

    rewind(file);
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.size());
        // A fresh null place for each text; the block that comes back belongs to the caller, which
        // frees it before the next read.
        char* read = nullptr;
        EXPECT_EQ(Data_ReadString(file, &read), 1);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(std::string(read), text);
        free(read);
    }
    fclose(file);
    EXPECT_TRUE(takeMessages().empty());
}

// Each case must return 0 with exactly one message. The messages tell input that ends too soon (a
// failed read) from input that is all there but breaks the format.
TEST_F(DataStringTest, BadStringFailsAndItsPlaceOwnsTheBlock) {
    const char* const kImproper = "VORNData.Cfg is improperly formatted.";
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // Nine characters and the zero make a length of 10. Cutting at 2 splits the length itself;
    // cutting at 8 keeps its 4 bytes and only 4 of the 10 that it promises.
    const std::string tenBytes = df::StringBytes("123456789");
    // 250000 bytes are promised and 200000 follow: three full chunks (196608 bytes) arrive before
    // the fourth comes up short.
    const std::string manyChunks =
        df::StringBytes(df::FileString::Raw(std::string(200000, 'x'), 250000));
    const std::vector<Case> cases = {
        {"length cut short", tenBytes.substr(0, 2), kReadFailed},
        {"no length at all", "", kReadFailed},
        {"text cut short", tenBytes.substr(0, 8), kReadFailed},
        {"text cut short after several chunks", manyChunks, kReadFailed},
        {"length 0", df::StringBytes(df::FileString::Raw("", 0)), kImproper},
        {"last byte not zero", df::StringBytes(df::FileString::Raw("abcd", 4)), kImproper},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put("Phone.bin", c.bytes);
        FILE* file = fopen("Phone.bin", "rb");
        ASSERT_NE(file, nullptr);
        char* place = nullptr;

        EXPECT_EQ(Data_ReadString(file, &place), 0);

        EXPECT_EQ(takeMessages(), std::vector<std::string>{c.message});
        // Once the 4 length bytes are there, the place must hold a block even though the call
        // failed, also for length 0. With shorter input nothing is asked of it, and free() accepts
        // null.
        if (c.bytes.size() >= 4) {
            EXPECT_NE(place, nullptr);
        }
        free(place);
        fclose(file);
    }
    expectErrorBoxes();
}

TEST_F(DataStringTest, TextEndsAtAnInnerZero) {
    // The zeros are added as single characters because a zero inside a literal would end the text
    // there: 3 + 1 + 4 + 1 gives the 9 bytes declared below.
    const std::string number = std::string("555") + '\0' + "1234" + '\0';
    put("Phone.bin", df::StringBytes(df::FileString::Raw(number, 9)));
    FILE* file = fopen("Phone.bin", "rb");
    ASSERT_NE(file, nullptr);
    char* place = nullptr;

    EXPECT_EQ(Data_ReadString(file, &place), 1);

    EXPECT_STREQ(place, "555");
    free(place);
    fclose(file);
}

TEST_F(DataStringTest, FailedWriteOfLengthOrTextIsReported) {
    // Skipping no call makes the write of the length fail; skipping one lets the length out and
    // stops the text after 2 of its 7 bytes.
    for (int skip : {0, 1}) {
        SCOPED_TRACE(skip == 0 ? "length" : "text");
        FILE* file = fopen("Phone.bin", "wb");
        ASSERT_NE(file, nullptr);
        ArmWriteFault({.file = "Phone.bin", .skipCalls = skip, .keepBytes = 2});

        EXPECT_EQ(Data_WriteString(file, "Mobile"), 0);

        EXPECT_EQ(takeMessages(), std::vector<std::string>{kWriteFailed});
        fclose(file);
        DisarmFileFaults();
    }
    expectErrorBoxes();
}

}  // namespace
}  // namespace vorn::test
