// Writing the header back with its backup, putting the backup back when the write fails, and
// making the data file again from VORNBasic.Cfg.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DataTestSupport.h"

namespace vorn::test {
namespace {

namespace df = vorn::datafile;

// A file as the configuration program may leave it: areas and style bits not yet normalised.
df::DataFile UnnormalisedFile() {
    df::DataFile file;
    file.header.preserved = 0xCAFEBABE;
    file.header.spare = 0x12345678;
    file.header.categoryStyle.area = {0.125f, 0.25f, 0.25f, 0.5f};
    file.header.categoryStyle.flags = df::kIcons | df::kCaptions;
    file.header.appStyle.flags = df::kIcons | df::kKeepSelection;
    file.categories = {
        {"Office", "/usr/share/applications/", {{"libreoffice-", "calc", ".desktop"}}},
        {"Tools", "/usr/bin/", {{"", "xterm", ""}, {"", "htop", ""}}},
    };
    file.globals = {{"/usr/share/applications/", "firefox-esr", ".desktop"}};
    file.trailing = "left alone";
    return file;
}

uint32_t U32At(const std::string& bytes, size_t offset) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

float F32At(const std::string& bytes, size_t offset) {
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof(value));
    return value;
}

std::string HeaderInMemory() {
    return std::string(reinterpret_cast<const char*>(&g_DataHeader), sizeof(DataHeader));
}

class DataSaveTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        original = UnnormalisedFile().bytes();
        put("VORNData.Cfg", original);
        ASSERT_EQ(Data_Load(), 1);
        categoriesBefore = g_DataCategories;
        globalsBefore = g_DataGlobals;
        headerBefore = HeaderInMemory();
    }

    // After a failed save the model is as it was, lists in place.
    void expectModelUnchanged() const {
        EXPECT_EQ(HeaderInMemory(), headerBefore);
        EXPECT_EQ(g_DataCategories, categoriesBefore);
        EXPECT_EQ(g_DataGlobals, globalsBefore);
        EXPECT_STREQ(g_DataCategories[1].buttons[1].name, "htop");
    }

    std::string original;
    std::string headerBefore;
    CategoryRec* categoriesBefore = nullptr;
    ButtonRec* globalsBefore = nullptr;
};

TEST_F(DataSaveTest, SaveWritesTheHeaderAsInMemoryAndLeavesTheRestOfTheFile) {
    ASSERT_EQ(Data_Save(), 1);

    EXPECT_TRUE(takeMessages().empty());
    const std::string saved = dir.read("VORNData.Cfg");
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(saved.substr(340), original.substr(340));

    EXPECT_EQ(U32At(saved, offsetof(DataHeader, preserved)), 0xCAFEBABEu);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, spare)), 0x12345678u);
    EXPECT_EQ(F32At(saved, offsetof(DataHeader, categoryStyle.area.x)), 0.0f);
    EXPECT_EQ(F32At(saved, offsetof(DataHeader, categoryStyle.area.y)), 0.0f);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, categoryStyle.flags)),
              df::kIcons | df::kCaptions | df::kKeepSelection);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, appStyle.flags)), df::kIcons);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, categoryCount)), 2u);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, categories)), df::kHeaderMagic);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, globalCount)), 1u);
    EXPECT_EQ(U32At(saved, offsetof(DataHeader, globals)), df::kHeaderMagic);

    // Whole header: the in-memory block with the magics in the list slots.
    std::string expected = HeaderInMemory();
    const uint32_t magic = df::kHeaderMagic;
    std::memcpy(expected.data() + offsetof(DataHeader, categories), &magic, 4);
    std::memcpy(expected.data() + offsetof(DataHeader, globals), &magic, 4);
    EXPECT_EQ(saved.substr(0, 340), expected);

    EXPECT_EQ(dir.read("VORNData.Bak"), original);
    EXPECT_EQ(HeaderInMemory(), headerBefore);
    EXPECT_EQ(g_DataCategories, categoriesBefore);
}

TEST_F(DataSaveTest, SavedFileLoadsToTheSameModel) {
    ASSERT_EQ(Data_Save(), 1);
    ASSERT_EQ(Data_Load(), 1);

    EXPECT_EQ(HeaderInMemory(), headerBefore);
    EXPECT_STREQ(g_DataGlobals[0].name, "firefox-esr");
}

TEST_F(DataSaveTest, SaveAfterTheDataFileWasDeletedPutsTheOlderBackupBack) {
    const std::string olderBackup = df::DataFile{}.bytes();
    put("VORNData.Bak", olderBackup);
    std::filesystem::remove("VORNData.Cfg");

    EXPECT_EQ(Data_Save(), 0);

    std::vector<host::Event> boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    const std::string copyText = boxes[0].str("text");
    EXPECT_EQ(copyText.rfind(std::string("Function CopyFile() failed while writing to "
                                         "VORNData.Cfg.\n") +
                                 kFileNotFoundText,
                             0),
              0u)
        << copyText;
    EXPECT_NE(copyText.find("Line="), std::string::npos);
    EXPECT_EQ(takeMessages()[1], "Function fopen() failed while writing to VORNData.Cfg.");
    EXPECT_EQ(boxes[1].str("text").find(kFileNotFoundText), std::string::npos);
    expectErrorBoxes();

    EXPECT_EQ(dir.read("VORNData.Cfg"), olderBackup);
    expectModelUnchanged();
}

// The header goes into a new file beside the data file, which takes its name only once whole:
// whatever part of the write failed, the data file is the one that was loaded, byte for byte.
TEST_F(DataSaveTest, FailedWriteOrCloseLeavesTheDataFileAsItWas) {
    const char* const kCloseFailed = "Function fclose() failed while writing to VORNData.Cfg.";
    struct Case {
        const char* what;
        bool failWrite;
        int skipCalls;
        size_t keepBytes;
        bool failClose;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {"header comes up short", true, 0, 170, false, {kWriteFailed}},
        {"nothing written", true, 0, 0, false, {kWriteFailed}},
        {"the rest after the header comes up short", true, 1, 20, false, {kWriteFailed}},
        {"close fails after every byte went out", false, 0, 0, true, {kCloseFailed}},
        {"write and close fail", true, 0, 339, true, {kWriteFailed, kCloseFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.failWrite) {
            ArmWriteFault(
                {.file = "VORNData.New", .skipCalls = c.skipCalls, .keepBytes = c.keepBytes});
        }
        if (c.failClose) {
            ArmCloseFault("VORNData.New");
        }

        EXPECT_EQ(Data_Save(), 0);

        EXPECT_EQ(takeMessages(), c.messages);
        EXPECT_EQ(dir.read("VORNData.Cfg"), original);
        EXPECT_EQ(dir.read("VORNData.Bak"), original);
        EXPECT_FALSE(std::filesystem::exists("VORNData.New"));
        expectModelUnchanged();
        DisarmFileFaults();
    }
    expectErrorBoxes();

    // The file left alone is still the loaded one: the next save goes through.
    EXPECT_EQ(Data_Save(), 1);
    EXPECT_EQ(dir.read("VORNData.Cfg").substr(340), original.substr(340));
}

// A model that no load filled (the last reload failed) writes nothing over the good file that
// is back on disk, nor over its backup.
TEST_F(DataSaveTest, NothingIsSavedAfterAFailedLoad) {
    put("VORNData.Cfg", "damaged");
    ASSERT_EQ(Data_Load(), 0);
    takeMessages();
    put("VORNData.Cfg", original);
    put("VORNData.Bak", "older backup");

    EXPECT_EQ(Data_Save(), 0);

    EXPECT_TRUE(takeMessages().empty());
    EXPECT_EQ(dir.read("VORNData.Cfg"), original);
    EXPECT_EQ(dir.read("VORNData.Bak"), "older backup");
}

// Another program saved the data file since the load: the header loaded earlier must not go into
// it. The file the launcher saved itself is still its own for the next save.
TEST_F(DataSaveTest, AFileSavedMeanwhileByAnotherProgramIsLeftAlone) {
    ASSERT_EQ(Data_Save(), 1);
    ASSERT_EQ(Data_Save(), 1);
    const std::string backupBefore = dir.read("VORNData.Bak");

    df::DataFile other = UnnormalisedFile();
    other.categories.pop_back();
    other.header.barFlags = df::kEdgeLeft;
    // Also one that differs from the launcher's own only after the header, at the same length.
    std::string sameHeader = dir.read("VORNData.Cfg");
    sameHeader[sameHeader.rfind("htop") + 3] = 'q';
    for (const std::string& theirs : {other.bytes(), sameHeader}) {
        put("VORNData.Cfg", theirs);

        EXPECT_EQ(Data_Save(), 0);

        EXPECT_EQ(takeMessages(),
                  std::vector<std::string>{"VORNData.Cfg was changed since it was loaded: the "
                                           "new sizes were not saved."});
        EXPECT_EQ(dir.read("VORNData.Cfg"), theirs);
        EXPECT_EQ(dir.read("VORNData.Bak"), backupBefore);
    }
    expectErrorBoxes();
}

// The backup is a file of the user's own: a link planted at its name is replaced, not written
// through, and a read-only data file gives a backup the user can write.
TEST_F(DataSaveTest, TheBackupNeitherFollowsALinkNorKeepsAReadOnlyMode) {
    const std::filesystem::path outside = std::filesystem::current_path() / "outside";
    std::filesystem::create_directory(outside);
    put("outside/victim", "not the launcher's");
    std::filesystem::create_symlink(outside / "victim", "VORNData.Bak");

    ASSERT_EQ(Data_Save(), 1);

    EXPECT_EQ(dir.read("outside/victim"), "not the launcher's");
    EXPECT_FALSE(std::filesystem::is_symlink("VORNData.Bak"));
    EXPECT_EQ(dir.read("VORNData.Bak"), original);

    namespace fs = std::filesystem;
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions("VORNData.Cfg", readOnly);
    fs::permissions("VORNData.Bak", readOnly);
    const std::string current = dir.read("VORNData.Cfg");

    Data_Save();

    EXPECT_EQ(dir.read("VORNData.Bak"), current);
    EXPECT_NE(fs::status("VORNData.Bak").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(dir.read("VORNData.Cfg"), current);
}

TEST_F(DataSaveTest, RestoreBasicReplacesADamagedDataFile) {
    const std::string basic = UnnormalisedFile().bytes();
    put("VORNBasic.Cfg", basic);
    put("VORNData.Cfg", "damaged");
    ASSERT_EQ(Data_Load(), 0);
    takeMessages();

    EXPECT_EQ(Data_RestoreBasic(), 1);

    EXPECT_TRUE(takeMessages().empty());
    EXPECT_EQ(dir.read("VORNData.Cfg"), basic);
    EXPECT_EQ(Data_Load(), 1);
}

TEST_F(DataSaveTest, RestoreBasicWithoutTheBasicFileReportsTheSystemText) {
    put("VORNData.Cfg", "damaged");

    EXPECT_EQ(Data_RestoreBasic(), 0);

    std::vector<host::Event> boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    const std::string text = boxes[0].str("text");
    EXPECT_EQ(text.rfind(std::string("VORNBasic.Cfg file doesn't exist.\n") + kFileNotFoundText, 0),
              0u)
        << text;
    EXPECT_NE(text.find("Line="), std::string::npos);
    expectErrorBoxes();
    EXPECT_EQ(dir.read("VORNData.Cfg"), "damaged");
}

// The sample the build writes with vornmkbasic: a launch path is folder + prefix + name + suffix.
TEST_F(DataSaveTest, BuiltBasicConfigurationRestoresAndLoads) {
    const std::filesystem::path built =
        std::filesystem::path(VORN_BINARY_DIR) / "run/VORNBasic.Cfg";
    if (!std::filesystem::exists(built)) {
        GTEST_SKIP() << built << " is made by the target vorn_basic_cfg";
    }
    std::filesystem::copy_file(built, "VORNBasic.Cfg");

    ASSERT_EQ(Data_RestoreBasic(), 1);
    ASSERT_EQ(Data_Load(), 1);

    EXPECT_TRUE(takeMessages().empty());
    ASSERT_GE(g_DataHeader.categoryCount, 3u);
    ASSERT_GE(g_DataHeader.globalCount, 1u);
    const CategoryRec& internet = g_DataCategories[1];
    const ButtonRec& first = internet.buttons[0];
    EXPECT_STREQ(internet.name, "Internet");
    EXPECT_EQ(std::string(internet.folder) + first.prefix + first.name + first.suffix,
              "/usr/share/applications/firefox-esr.desktop");
    EXPECT_EQ(g_DataHeader.barFlags & 0x18u, df::kEdgeRight);
}

}  // namespace
}  // namespace vorn::test
