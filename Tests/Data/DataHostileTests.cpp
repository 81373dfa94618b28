// Files built to hurt: counts and String lengths far beyond what the file holds must fail as a
// short file does, without a block of the size they claim; records of the smallest size must
// still load when they exactly fill the file.
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AllocationWatch.h"
#include "DataTestSupport.h"

namespace vorn::test {
namespace {

namespace df = vorn::datafile;

using DataHostileTest = DataTest;

// The claims below are checked against this: the file's size plus a String chunk is plenty.
constexpr size_t kAllocationCeiling = 1024 * 1024;

df::DataFile SmallFile() {
    df::DataFile file;
    file.categories = {{"Internet", "/usr/share/applications/", {{"", "firefox-esr", ".desktop"}}}};
    file.globals = {{"/usr/bin/", "xterm", ""}};
    return file;
}

TEST_F(DataHostileTest, ClaimsTheFileCannotBackFailTheReadWithoutABigAllocation) {
    struct Case {
        const char* what;
        std::function<void(df::DataFile&)> spoil;
    };
    const std::vector<Case> cases = {
        {"categoryCount", [](df::DataFile& f) { f.header.categoryCount = 0xFFFFFFFF; }},
        {"buttonCount", [](df::DataFile& f) { f.categories[0].buttonCount = 0xFFFFFFFF; }},
        {"globalCount", [](df::DataFile& f) { f.header.globalCount = 0x7FFFFFFF; }},
        {"category name length",
         [](df::DataFile& f) { f.categories[0].name = df::FileString::Raw("Internet", ~0u); }},
        {"button suffix length",
         [](df::DataFile& f) { f.categories[0].buttons[0].suffix = df::FileString::Raw("", ~0u); }},
        {"global prefix length, several chunks of text present",
         [](df::DataFile& f) {
             f.globals[0].prefix = df::FileString::Raw(std::string(300000, 'p'), 0xFFFFFFF0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::DataFile file = SmallFile();
        c.spoil(file);
        put(file);
        AllocationWatch watch;

        EXPECT_EQ(Data_Load(), 0);

        if (AllocationWatch::available()) {
            EXPECT_LT(watch.largest(), kAllocationCeiling);
        }
        EXPECT_EQ(takeMessages(), std::vector<std::string>{kReadFailed});
        expectModelEmpty();
    }
}

// Records of the smallest size fill the file exactly: one more claimed record no longer fits.
TEST_F(DataHostileTest, SmallestRecordsLoadWhenTheyExactlyFillTheFile) {
    constexpr uint32_t kRecords = 1000;
    struct Case {
        const char* what;
        std::function<void(df::DataFile&)> fill;
        std::function<void(df::DataFile&)> claimOneMore;
    };
    const std::vector<Case> cases = {
        {"categories",
         [](df::DataFile& f) {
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::DataFile file;
        c.fill(file);
        put(file);

        EXPECT_EQ(Data_Load(), 1);
        EXPECT_TRUE(takeMessages().empty());

        c.claimOneMore(file);
        put(file);

        EXPECT_EQ(Data_Load(), 0);
        EXPECT_EQ(takeMessages(), std::vector<std::string>{kReadFailed});
        expectModelEmpty();
    }
}

TEST_F(DataHostileTest, LongTextThatTheFileHoldsLoadsWhole) {
    const std::string folder(200000, 'f');
    df::DataFile file = SmallFile();
    file.categories[0].folder = folder;
    put(file);

    ASSERT_EQ(Data_Load(), 1);

    EXPECT_EQ(g_DataCategories[0].folder, folder);
    EXPECT_STREQ(g_DataCategories[0].buttons[0].name, "firefox-esr");
}

// A FIFO would block the open (and the start) until some other program wrote to it; it and a
// folder are refused as a missing file is: the tool file keeps its defaults, the data file fails.
TEST_F(DataHostileTest, AFifoOrAFolderInPlaceOfAFileIsRefusedAtOnce) {
    struct Case {
        const char* what;
        const char* name;
        bool fifo;
        int loaded;
    };
    const Case cases[] = {
        {"data file is a FIFO", "VORNData.Cfg", true, 0},
        {"data file is a folder", "VORNData.Cfg", false, 0},
        {"tool file is a FIFO", "VORNTool.Cfg", true, 1},
        {"tool file is a folder", "VORNTool.Cfg", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put(SmallFile());
        std::filesystem::remove(c.name);
        if (c.fifo) {
            ASSERT_EQ(mkfifo(c.name, 0600), 0);
        } else {
            std::filesystem::create_directory(c.name);
        }
        g_ToolSettings = {7, 7, 7};

        EXPECT_EQ(Data_Load(), c.loaded);

        EXPECT_EQ(g_ToolSettings.cdTool, 7u);
        EXPECT_TRUE(takeMessages().empty());
        std::filesystem::remove(c.name);
        Data_Free();
    }
}

}  // namespace
}  // namespace vorn::test
