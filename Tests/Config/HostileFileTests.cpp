// Damaged and hostile data files: each is reported with what and where, none costs more memory
// than its own size, and records of the smallest size still load when they fill the file.
#include <functional>
#include <string>
#include <vector>

#include "../Data/AllocationWatch.h"
#include "ConfigTestSupport.h"

namespace vorn::test {
namespace {

config::DataFileRead ReadBytes(const std::string& bytes) {
    return config::ReadDataFile(bytes);
}

// Every length from 0 up to one byte short of the whole is tried. The last line shows that the
// uncut file loads, so the failures come from the cut alone.
TEST(ConfigHostileFile, EveryTruncationIsRejected) {
    const std::string bytes = RichFile().bytes();
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        config::DataFileRead read = ReadBytes(bytes.substr(0, cut));
        EXPECT_FALSE(read.ok) << "cut at " << cut;
        EXPECT_FALSE(read.error.empty()) << "cut at " << cut;
    }
    EXPECT_TRUE(ReadBytes(bytes).ok);
}

TEST(ConfigHostileFile, TruncationSaysWhereTheFileEnds) {
    const df::DataFile file = RichFile();
    const std::string bytes = file.bytes();
    const df::Layout at = file.layout();
    struct Case {
        std::size_t cut;
        std::string message;
    };
    // The layout counts records from 0, the messages from 1. Cut 345 leaves 5 bytes behind the
    // header of 340, too few for the records claimed. A cut 2 bytes into a name's length splits
    // that 4-byte number. A cut 10 bytes into a folder leaves 6 of the 13 bytes it claims, 12
    // characters and the zero.
    const std::vector<Case> cases = {
        {0, "the file holds 0 bytes, fewer than the 340 of the header"},
        {339, "the file holds 339 bytes"},
        {345,
         "the header's counts at byte 324: 3 categories and 2 global buttons claimed, more than "
         "the remaining 5 bytes can hold"},
        {at.at("category[2].name") + 2, "category 3 name length at byte " +
                                            std::to_string(at.at("category[2].name")) +
                                            ": the file ends inside it"},
        {at.at("category[2].folder") + 10, "category 3 folder at byte " +
                                               std::to_string(at.at("category[2].folder")) +
                                               ": its length 13 runs past the end of the file"},
        {at.at("category[0].button[1]") + 3, "category 1, button 2 mark at byte"},
        {at.at("category[0].endMark"), "category 1 end mark at byte"},
        {at.at("global[1].suffix"), "global button 2 suffix length at byte"},
    };
    for (const Case& c : cases) {
        config::DataFileRead read = ReadBytes(bytes.substr(0, c.cut));
        EXPECT_FALSE(read.ok);
        // Only a part of the message is compared, so rows may leave out offsets that depend on the
        // sizes of the texts before them.
        EXPECT_NE(read.error.find(c.message), std::string::npos)
            << "cut at " << c.cut << ": " << read.error;
    }
}

TEST(ConfigHostileFile, WrongMarksAndBadTextsAreNamed) {
    struct Case {
        const char* message;
        std::function<void(df::DataFile&)> spoil;
    };
    // Some damage appears in two rows, one for the place and one for the reason, because the
    // offset between them is not spelled out. A global button's mark in a category's button is a
    // valid mark in the wrong place and must be refused as well. Raw sets the claimed length apart
    // from the bytes: 0 leaves no room for the zero, and 3 for abc fits but ends in c.
    const std::vector<Case> cases = {
        {"the categories slot of the header at byte 328 is 0x00000000, expected 0xDECAF023",
         [](df::DataFile& f) { f.header.categoriesMagic = 0; }},
        {"the globals slot of the header at byte 336 is 0xDECAF024",
         [](df::DataFile& f) { f.header.globalsMagic = 0xDECAF024; }},
        {"category 1, button 2 mark at byte",
         [](df::DataFile& f) { f.categories[0].buttons[1].magic = df::kGlobalMagic; }},
        {"is 0x0DEC0370, expected 0xBABEFACE",
         [](df::DataFile& f) { f.categories[0].buttons[1].magic = df::kGlobalMagic; }},
        {"category 3 end mark at byte", [](df::DataFile& f) { f.categories[2].endMark = 1; }},
        {"global button 1 mark at byte",
         [](df::DataFile& f) { f.globals[0].magic = df::kButtonMagic; }},
        {"category 2 name at byte",
         [](df::DataFile& f) { f.categories[1].name = df::FileString::Raw("", 0); }},
        {"its length is 0, but a text counts its terminating zero",
         [](df::DataFile& f) { f.categories[1].name = df::FileString::Raw("", 0); }},
        {"global button 2 suffix at byte",
         [](df::DataFile& f) { f.globals[1].suffix = df::FileString::Raw("abc", 3); }},
        {"it does not end with a zero byte",
         [](df::DataFile& f) { f.globals[1].suffix = df::FileString::Raw("abc", 3); }},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so a message can come only from its own fault.
        df::DataFile file = RichFile();
        c.spoil(file);
        config::DataFileRead read = ReadBytes(file.bytes());
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
        EXPECT_TRUE(read.config.categories.empty()) << "a failed read hands back nothing";
    }
}

TEST(ConfigHostileFile, ClaimsBeyondTheFileFailWithoutABigAllocation) {
    // One MiB leaves room for the largest input here, a little over 300,000 bytes, yet lies far
    // below what reserving memory for one of the claimed counts or lengths would take.
    constexpr std::size_t kCeiling = 1024 * 1024;
    struct Case {
        const char* message;
        std::function<void(df::DataFile&)> spoil;
    };
    const std::vector<Case> cases = {
        {"the header's counts at byte 324: 4294967295 categories and 2 global buttons claimed",
         [](df::DataFile& f) { f.header.categoryCount = 0xFFFFFFFF; }},
        {"2147483647 global buttons claimed, more than the remaining",
         [](df::DataFile& f) { f.header.globalCount = 0x7FFFFFFF; }},
        {"category 1 button count at byte",
         [](df::DataFile& f) { f.categories[0].buttonCount = 0xFFFFFFFF; }},
        {"category 1 name at byte 340: its length 4294967295 runs past the end of the file",
         [](df::DataFile& f) { f.categories[0].name = df::FileString::Raw("Office", ~0u); }},
        {"global button 1 prefix at byte",
         [](df::DataFile& f) {
             // The text really is long, but its claimed length is longer still. With 0xFFFFFFF0,
             // adding an offset of 16 or more in 32 bits would wrap round to a small number, so
             // the length has to be compared with the bytes that remain.
             f.globals[0].prefix = df::FileString::Raw(std::string(300000, 'p'), 0xFFFFFFF0);
         }},
    };
    for (const Case& c : cases) {
        df::DataFile file = RichFile();
        c.spoil(file);
        const std::string bytes = file.bytes();
        // The watch is created after the bytes are built, so that only the read falls between its
        // start and the check of the largest allocation.
        AllocationWatch watch;

        config::DataFileRead read = ReadBytes(bytes);

        // Where allocations cannot be watched, just the memory check is left out; the claim must
        // still be refused with the right message.
        if (AllocationWatch::available()) {
            EXPECT_LT(watch.largest(), kCeiling) << c.message;
        }
        EXPECT_FALSE(read.ok);
        EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
    }
}

// The check of the counts relies on the smallest size a record can have. If that size were taken
// too large, a valid file full of empty records would be refused, so each kind is tried with
// nothing to spare.
TEST(ConfigHostileFile, SmallestRecordsLoadWhenTheyExactlyFillTheFile) {
    constexpr std::uint32_t kRecords = 1000;
    struct Case {
        const char* what;
        std::function<void(df::DataFile&)> fill;
        std::function<void(df::DataFile&)> claimOneMore;
    };
    // In the last row categories and globals share the remaining bytes. The one category too many
    // could only be covered by bytes that belong to the globals, so it must fail too.
    const std::vector<Case> cases = {
        {"categories",
         [](df::DataFile& f) {
             // Empty texts make the smallest records: each still takes its length and one
             // terminating zero.
             f.categories.assign(kRecords, df::Category{"", ""});
         },
         [](df::DataFile& f) { f.header.categoryCount = kRecords + 1; }},
        {"buttons",
         [](df::DataFile& f) {
             f.categories = {{"", "", std::vector<df::Button>(kRecords, df::Button{"", "", ""})}};
         },
         [](df::DataFile& f) { f.categories[0].buttonCount = kRecords + 1; }},
        {"globals",
         [](df::DataFile& f) {
             f.globals.assign(kRecords, df::Button{"", "", ""});
         },
         [](df::DataFile& f) { f.header.globalCount = kRecords + 1; }},
        {"categories and globals",
         [](df::DataFile& f) {
             f.categories.assign(kRecords, df::Category{"", ""});
             f.globals.assign(kRecords, df::Button{"", "", ""});
         },
         [](df::DataFile& f) { f.header.categoryCount = kRecords + 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::DataFile file;
        c.fill(file);
        EXPECT_TRUE(ReadBytes(file.bytes()).ok);
        // Only the count goes up, the records stay the same. The file must load with 1000 and fail
        // with 1001.
        c.claimOneMore(file);
        EXPECT_FALSE(ReadBytes(file.bytes()).ok);
    }
}

}  // namespace
}  // namespace vorn::test
