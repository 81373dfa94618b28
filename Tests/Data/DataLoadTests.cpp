// Loading VORNData.Cfg and VORNTool.Cfg: the records into the model, the header as read, every
// check of the format with its own message, and the areas made consistent after a load.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DataTestSupport.h"

namespace vorn::test {
namespace {

namespace df = vorn::datafile;

using DataLoadTest = DataTest;

// The shared sample that most tests below start from: one category with two buttons, one with
// none, and one global. It is returned by value, so a test can spoil its own copy before put()
// writes it without affecting the next case. The button-less category matters because its end mark
// directly follows its count, which the count and cut tests rely on.
df::DataFile TwoCategories() {
    df::DataFile file;
    file.categories = {
        {"Office",
         "/usr/share/applications/",
         {{"libreoffice-", "writer", ".desktop"}, {"org.gnome.", "Evince", ".desktop"}}},
        {"Empty", "/opt/"},
    };
    file.globals = {{"/usr/bin/", "xterm", ".sh"}};
    return file;
}

// The strings within each record differ, so a loader that swapped prefix, name and suffix, or
// stored one record's text in another, would fail a comparison here.
TEST_F(DataLoadTest, LoadsCategoriesButtonsAndGlobalsWithEachStringInItsPlace) {
    put(TwoCategories());

    ASSERT_EQ(Data_Load(), 1);

    EXPECT_TRUE(takeMessages().empty());
    // The counts and pointers are checked with ASSERT because the lines after them index the
    // arrays; going on after a wrong count or a null pointer would read memory that does not
    // belong to the model.
    ASSERT_EQ(g_DataHeader.categoryCount, 2u);
    ASSERT_NE(g_DataCategories, nullptr);
    const CategoryRec& office = g_DataCategories[0];
    EXPECT_STREQ(office.name, "Office");
    EXPECT_STREQ(office.folder, "/usr/share/applications/");
    ASSERT_EQ(office.buttonCount, 2u);
    EXPECT_STREQ(office.buttons[0].prefix, "libreoffice-");
    EXPECT_STREQ(office.buttons[0].name, "writer");
    EXPECT_STREQ(office.buttons[0].suffix, ".desktop");
    EXPECT_STREQ(office.buttons[1].prefix, "org.gnome.");
    EXPECT_STREQ(office.buttons[1].name, "Evince");

    const CategoryRec& empty = g_DataCategories[1];
    EXPECT_STREQ(empty.name, "Empty");
    EXPECT_EQ(empty.buttonCount, 0u);
    // A category without buttons must have a null pointer, not a pointer to an empty block, so
    // code that walks the buttons has to go by buttonCount.
    EXPECT_EQ(empty.buttons, nullptr);

    ASSERT_EQ(g_DataHeader.globalCount, 1u);
    ASSERT_NE(g_DataGlobals, nullptr);
    EXPECT_STREQ(g_DataGlobals[0].prefix, "/usr/bin/");
    EXPECT_STREQ(g_DataGlobals[0].name, "xterm");
    EXPECT_STREQ(g_DataGlobals[0].suffix, ".sh");

    // The header's own list slots are only required to be nonzero when the lists have records. The
    // records themselves are reached through g_DataCategories and g_DataGlobals.
    EXPECT_NE(g_DataHeader.categories, 0u);
    EXPECT_NE(g_DataHeader.globals, 0u);
}

// These checks run at compile time, so moving a member breaks the build rather than the test run.
// ButtonRec is held to exact offsets of whole pointers, while CategoryRec is held only to its
// member order, which leaves room for padding around the count. Note that the braces in
// TwoCategories() list prefix, name, suffix, which is not the order in memory.
TEST_F(DataLoadTest, ButtonRecordHoldsNameSuffixPrefixInThatOrder) {
    static_assert(offsetof(ButtonRec, name) == 0);
    static_assert(offsetof(ButtonRec, suffix) == sizeof(char*));
    static_assert(offsetof(ButtonRec, prefix) == 2 * sizeof(char*));
    static_assert(offsetof(CategoryRec, name) < offsetof(CategoryRec, folder));
    static_assert(offsetof(CategoryRec, folder) < offsetof(CategoryRec, buttonCount));
    static_assert(offsetof(CategoryRec, buttonCount) < offsetof(CategoryRec, buttons));
}

// The second load runs with no Data_Free() in between, so Data_Load() itself has to drop the old
// lists. The new file is smaller in both lists, two categories down to one and one global down to
// none, so leftovers of the first model would show.
TEST_F(DataLoadTest, ReloadReplacesThePreviousModel) {
    put(TwoCategories());
    ASSERT_EQ(Data_Load(), 1);

    df::DataFile other;
    other.categories = {{"Games", "/usr/games/", {{"", "gnome-mines", ""}}}};
    put(other);
    ASSERT_EQ(Data_Load(), 1);

    ASSERT_EQ(g_DataHeader.categoryCount, 1u);
    EXPECT_STREQ(g_DataCategories[0].name, "Games");
    EXPECT_STREQ(g_DataCategories[0].buttons[0].name, "gnome-mines");
    EXPECT_EQ(g_DataHeader.globalCount, 0u);
    EXPECT_EQ(g_DataGlobals, nullptr);
}

// The writer's default header is already consistent, so nothing is recomputed differently.
TEST_F(DataLoadTest, HeaderIsKeptInMemoryByteForByteAsRead) {
    // The values put in the header are ones a careless load would change: numbers whose four bytes
    // all differ show a wrong byte order, and the extra 0x100 in barFlags shows whether the flags
    // are masked on the way in.
    df::DataFile file = TwoCategories();
    file.header.preserved = 0x89ABCDEF;
    file.header.spare = 0x01020304;
    file.header.barFlags = df::kEdgeLeft | df::kAutoHide | 0x100;
    file.header.appStyle.font.faceName = "Verdana";
    file.header.appStyle.font.charSet = 0xEE;
    const std::string bytes = file.bytes();
    put("VORNData.Cfg", bytes);

    ASSERT_EQ(Data_Load(), 1);

    // Viewing g_DataHeader as raw bytes works only while the struct has the same layout as the
    // header in the file. Inserting a member or changing the packing shifts what follows and fails
    // the comparison.
    const auto* memory = reinterpret_cast<const char*>(&g_DataHeader);
    const size_t categoriesSlot = offsetof(DataHeader, categories);
    const size_t globalsSlot = offsetof(DataHeader, globals);
    EXPECT_EQ(std::string(memory, categoriesSlot), bytes.substr(0, categoriesSlot));
    // The four bytes of the categories slot are skipped because the file holds a magic there. If
    // the slots stood at 100 and 120, this would compare the 16 bytes from 104 up to 120, stopping
    // where the globals slot begins.
    EXPECT_EQ(std::string(memory + categoriesSlot + 4, globalsSlot - categoriesSlot - 4),
              bytes.substr(categoriesSlot + 4, globalsSlot - categoriesSlot - 4));
}

TEST_F(DataLoadTest, HeaderFieldsStandAtTheirOffsets) {
    df::DataFile file;
    df::Header& h = file.header;
    h.preserved = 0x11111111;
    h.barFlags = 0x1B;
    h.spare = 0x22222222;
    // These fractions are sums of powers of two, so a float holds them exactly and the checks
    // below can use EXPECT_EQ without a tolerance.
    h.barArea = {0.5f, 0.25f, 0.125f, 0.75f};
    // The numeric fields get values that differ from their neighbours, so two swapped fields are
    // noticed. The negative height also shows that the sign survives.
    h.categoryStyle.font = {.height = -13,
                            .width = 7,
                            .escapement = 900,
                            .orientation = 450,
                            .weight = 700,
                            .italic = 1,
                            .underline = 1,
                            .strikeOut = 1,
                            .charSet = 0xA1,
                            .outPrecision = 3,
                            .clipPrecision = 2,
                            .quality = 5,
                            .pitchAndFamily = 0x22,
                            .faceName = "Verdana",
                            .textColor = 0x00112233,
                            .lineGap = 4};
    h.appStyle.font.faceName = "System";
    h.appStyle.font.lineGap = -2;
    h.globalStyle.font.faceName = std::string(40, 'x');  // cut to 31 characters and a zero
    h.globalStyle.font.textColor = 0x00FF00FF;
    // Only the height of this area is set, because a load recomputes the meter box's position and
    // width but keeps its height. A value in one of the recomputed fields would not come back as
    // written.
    h.meterBoxArea.height = 0.375f;
    put(file);

    ASSERT_EQ(Data_Load(), 1);

    EXPECT_EQ(g_DataHeader.preserved, 0x11111111u);
    EXPECT_EQ(g_DataHeader.barFlags, 0x1Bu);
    EXPECT_EQ(g_DataHeader.spare, 0x22222222u);
    EXPECT_EQ(g_DataHeader.barArea.x, 0.5f);
    EXPECT_EQ(g_DataHeader.barArea.y, 0.25f);
    EXPECT_EQ(g_DataHeader.barArea.width, 0.125f);
    EXPECT_EQ(g_DataHeader.barArea.height, 0.75f);

    const LOGFONTA& font = g_DataHeader.categoryStyle.font.logFont;
    EXPECT_EQ(font.lfHeight, -13);
    EXPECT_EQ(font.lfWidth, 7);
    EXPECT_EQ(font.lfEscapement, 900);
    EXPECT_EQ(font.lfOrientation, 450);
    EXPECT_EQ(font.lfWeight, 700);
    // Each of the three style bytes was written as 1, so a sum of 3 shows that none was lost.
    EXPECT_EQ(font.lfItalic + font.lfUnderline + font.lfStrikeOut, 3);
    EXPECT_EQ(font.lfCharSet, 0xA1);
    EXPECT_EQ(font.lfOutPrecision, 3);
    EXPECT_EQ(font.lfClipPrecision, 2);
    EXPECT_EQ(font.lfQuality, 5);
    EXPECT_EQ(font.lfPitchAndFamily, 0x22);
    EXPECT_STREQ(font.lfFaceName, "Verdana");
    EXPECT_EQ(g_DataHeader.categoryStyle.font.textColor, 0x00112233u);
    EXPECT_EQ(g_DataHeader.categoryStyle.font.lineGap, 4);

    EXPECT_STREQ(g_DataHeader.appStyle.font.logFont.lfFaceName, "System");
    EXPECT_EQ(g_DataHeader.appStyle.font.lineGap, -2);
    EXPECT_EQ(std::string(g_DataHeader.globalStyle.font.logFont.lfFaceName), std::string(31, 'x'));
    EXPECT_EQ(g_DataHeader.globalStyle.font.textColor, 0x00FF00FFu);
    EXPECT_EQ(g_DataHeader.meterBoxArea.height, 0.375f);
}

TEST_F(DataLoadTest, FileOfTheHeaderAloneHasEmptyLists) {
    const std::string bytes = df::DataFile{}.bytes();
    // Pins the size of the header in the file. The cut at 339 in
    // FileEndingInsideARecordFailsTheRead is one byte less than this and has to move if the header
    // grows.
    ASSERT_EQ(bytes.size(), 340u);
    put("VORNData.Cfg", bytes);

    ASSERT_EQ(Data_Load(), 1);

    EXPECT_TRUE(takeMessages().empty());
    expectModelEmpty();
}

TEST_F(DataLoadTest, EmptyTextsAndTextsEndingAtAnInnerZeroAreAccepted) {
    df::DataFile file;
    // The explicit size 6 is needed because a std::string built from the bare literal would stop
    // at the first zero. The loader checks the last of the six bytes, finds it zero and accepts
    // the text; read as a C string it then ends after "ab".
    file.categories = {{"", df::FileString::Raw(std::string("ab\0cd\0", 6), 6), {{"", "", ""}}}};
    file.globals = {{"", "", ""}};
    file.trailing = "bytes after the last record are ignored";
    put(file);

    ASSERT_EQ(Data_Load(), 1);

    EXPECT_TRUE(takeMessages().empty());
    EXPECT_STREQ(g_DataCategories[0].name, "");
    EXPECT_STREQ(g_DataCategories[0].folder, "ab");
    EXPECT_STREQ(g_DataCategories[0].buttons[0].prefix, "");
    EXPECT_STREQ(g_DataCategories[0].buttons[0].name, "");
    EXPECT_STREQ(g_DataCategories[0].buttons[0].suffix, "");
    EXPECT_STREQ(g_DataGlobals[0].suffix, "");
}

// The first load fills both the lists and the header. When the file is gone, the second load still
// empties the lists, but the flags read earlier stay and no message is raised.
TEST_F(DataLoadTest, MissingDataFileFailsSilentlyAndKeepsTheHeader) {
    df::DataFile file = TwoCategories();
    file.header.barFlags = df::kEdgeLeft | df::kOnTop;
    put(file);
    ASSERT_EQ(Data_Load(), 1);
    std::filesystem::remove("VORNData.Cfg");

    EXPECT_EQ(Data_Load(), 0);

    EXPECT_TRUE(takeMessages().empty());
    expectModelEmpty();
    EXPECT_EQ(g_DataHeader.barFlags, df::kEdgeLeft | df::kOnTop);
}

// A String whose length is 0 or whose last byte is not zero, in each place a String stands.
TEST_F(DataLoadTest, MalformedStringIsImproperlyFormatted) {
    // Raw() states a length of its own beside the text. A length of 0 leaves no last byte that
    // could be the terminator, and "abc" with length 3 ends in 'c'; both break the rule that the
    // counted bytes include a closing zero.
    const df::FileString kLengthZero = df::FileString::Raw("", 0);
    const df::FileString kNoTerminator = df::FileString::Raw("abc", 3);
    struct Case {
        const char* place;
        std::function<void(df::DataFile&, const df::FileString&)> set;
    };
    const std::vector<Case> cases = {
        {"category name",
         [](df::DataFile& f, const df::FileString& s) { f.categories[0].name = s; }},
        {"folder", [](df::DataFile& f, const df::FileString& s) { f.categories[0].folder = s; }},
        {"button prefix",
         [](df::DataFile& f, const df::FileString& s) { f.categories[0].buttons[1].prefix = s; }},
        {"button name",
         [](df::DataFile& f, const df::FileString& s) { f.categories[0].buttons[0].name = s; }},
        {"button suffix",
         [](df::DataFile& f, const df::FileString& s) { f.categories[0].buttons[0].suffix = s; }},
        {"global name", [](df::DataFile& f, const df::FileString& s) { f.globals[0].name = s; }},
    };
    // Six places times two bad strings make twelve loads, which must all end in the same message.
    // Each starts from a fresh sample, so only one string is wrong at a time.
    for (const Case& c : cases) {
        for (const df::FileString& bad : {kLengthZero, kNoTerminator}) {
            SCOPED_TRACE(std::string(c.place) + " with length " + std::to_string(*bad.length));
            df::DataFile file = TwoCategories();
            c.set(file, bad);
            put(file);

            EXPECT_EQ(Data_Load(), 0);

            EXPECT_EQ(takeMessages(),
                      std::vector<std::string>{"VORNData.Cfg is improperly formatted."});
            expectErrorBoxes();
            expectModelEmpty();
        }
    }
}

// A file that ends inside any record: the read that runs out fails the load.
TEST_F(DataLoadTest, FileEndingInsideARecordFailsTheRead) {
    const df::DataFile whole = TwoCategories();
    // The cut positions are looked up by record name in the writer's layout, so they follow along
    // when the sample's texts change length.
    const df::Layout at = whole.layout();
    struct Case {
        const char* where;
        // The number of bytes the file keeps. A String is a four byte length followed by its text,
        // so the folder offset plus 6 keeps the length and two characters, and the suffix offset
        // plus 5 keeps the length and one character.
        size_t cut;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"nothing at all", 0, kHeaderReadFailed},
        {"inside the header", 339, kHeaderReadFailed},
        {"before the first category", at.at("category[0]"), kReadFailed},
        {"inside a String length", at.at("category[0].name") + 2, kReadFailed},
        {"inside String bytes", at.at("category[0].folder") + 6, kReadFailed},
        {"inside buttonCount", at.at("category[0].buttonCount") + 3, kReadFailed},
        {"inside a button magic", at.at("category[0].button[1]") + 1, kReadFailed},
        {"inside a button suffix", at.at("category[0].button[1].suffix") + 5, kReadFailed},
        {"before an end mark", at.at("category[0].endMark"), kReadFailed},
        {"inside an end mark", at.at("category[1].endMark") + 2, kReadFailed},
        {"inside a global magic", at.at("global[0]") + 3, kReadFailed},
        {"one byte short", at.at("end") - 1, kReadFailed},
    };
    // Cuts within the first 340 bytes give the header's own message; later ones give the general
    // read message. The model must be empty even where whole records had been read before the end
    // was reached.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        df::DataFile file = whole;
        file.cutAt = c.cut;
        put(file);

        EXPECT_EQ(Data_Load(), 0);

        EXPECT_EQ(takeMessages(), std::vector<std::string>{c.message});
        expectErrorBoxes();
        expectModelEmpty();
    }
}

// The wording depends on the place: "formatted improperly" for the header slots and application
// buttons, "is formatted improperly" for global buttons and end marks. Both differ from the "is
// improperly formatted" of a bad String, so the texts must not be merged.
TEST_F(DataLoadTest, WrongMagicIsReportedInTheWordingOfItsPlace) {
    struct Case {
        const char* where;
        std::function<void(df::DataFile&)> spoil;
        const char* message;
    };
    // The two button cases use each other's magic, which shows that a mark valid elsewhere in the
    // file is still refused in the wrong place.
    const std::vector<Case> cases = {
        {"categories slot", [](df::DataFile& f) { f.header.categoriesMagic = 0; },
         "VORNData.Cfg formatted improperly."},
        {"globals slot", [](df::DataFile& f) { f.header.globalsMagic = 0xDECAF024; },
         "VORNData.Cfg formatted improperly."},
        {"application button",
         [](df::DataFile& f) { f.categories[0].buttons[1].magic = df::kGlobalMagic; },
         "VORNData.Cfg formatted improperly."},
        {"global button", [](df::DataFile& f) { f.globals[0].magic = df::kButtonMagic; },
         "VORNData.Cfg is formatted improperly."},
        {"category end mark", [](df::DataFile& f) { f.categories[1].endMark = 0x23F0CADE; },
         "VORNData.Cfg is formatted improperly."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        df::DataFile file = TwoCategories();
        c.spoil(file);
        put(file);

        EXPECT_EQ(Data_Load(), 0);

        EXPECT_EQ(takeMessages(), std::vector<std::string>{c.message});
        expectErrorBoxes();
        expectModelEmpty();
    }
}

// Only the stated count changes; the records are written as before. The loader therefore gets out
// of step, and the message tells where it noticed. With three categories claimed, it takes the
// global record for a category and runs out of bytes; with two globals claimed, it reaches the end
// of the file after the first.
TEST_F(DataLoadTest, CountsThatDisagreeWithTheRecords) {
    struct Case {
        const char* what;
        std::function<void(df::DataFile&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"one category more", [](df::DataFile& f) { f.header.categoryCount = 3; }, kReadFailed},
        {"one button more", [](df::DataFile& f) { f.categories[1].buttonCount = 1; },
         "VORNData.Cfg formatted improperly."},  // the end mark is read as a button magic
        {"one button less", [](df::DataFile& f) { f.categories[0].buttonCount = 1; },
         "VORNData.Cfg is formatted improperly."},  // a magic is read as the end mark
        {"one global more", [](df::DataFile& f) { f.header.globalCount = 2; }, kReadFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        df::DataFile file = TwoCategories();
        c.change(file);
        put(file);

        EXPECT_EQ(Data_Load(), 0);

        EXPECT_EQ(takeMessages(), std::vector<std::string>{c.message});
        expectModelEmpty();
    }
}

TEST_F(DataLoadTest, FailedCloseKeepsWhatWasReadWithoutNormalising) {
    df::DataFile file = TwoCategories();
    // This area is deliberately out of place: normalising would move x and y to 0. Finding 0.125
    // and 0.25 after the load proves that step was skipped.
    file.header.categoryStyle.area = {0.125f, 0.25f, 0.25f, 0.5f};
    file.header.categoryStyle.flags = df::kIcons;
    put(file);
    ArmCloseFault("VORNData.Cfg");

    // The result is 0 as for a failed read, but here the lists stay filled, so a caller cannot
    // conclude from a 0 that the model is empty.
    EXPECT_EQ(Data_Load(), 0);

    EXPECT_EQ(takeMessages(),
              std::vector<std::string>{"Function fclose() failed while reading VORNData.Cfg."});
    expectErrorBoxes();
    ASSERT_EQ(g_DataHeader.categoryCount, 2u);
    EXPECT_STREQ(g_DataCategories[0].buttons[1].name, "Evince");
    EXPECT_STREQ(g_DataGlobals[0].name, "xterm");
    EXPECT_EQ(g_DataHeader.categoryStyle.area.x, 0.125f);
    EXPECT_EQ(g_DataHeader.categoryStyle.area.y, 0.25f);
    EXPECT_EQ(g_DataHeader.categoryStyle.flags, df::kIcons);
}

TEST_F(DataLoadTest, ToolSettingsTakeTheValuesTheFileHoldsInFull) {
    struct Case {
        const char* what;
        // Points into the strings three, two and four above, which must outlive the table. The
        // length is kept apart so that one string can serve several shorter files.
        const char* bytes;  // nullptr: no VORNTool.Cfg
        size_t length;
        ToolSettings expected;
    };
    const std::string three = df::ToolFileBytes({0, 0, 0});
    const std::string two = df::ToolFileBytes({0, 5});
    const std::string four = df::ToolFileBytes({0, 2, 0, 9});
    const std::vector<Case> cases = {
        {"three values", three.data(), 12, {0, 0, 0}},
        {"two values", two.data(), 8, {0, 5, 9}},
        {"one value and a half", two.data(), 6, {0, 8, 9}},
        {"one value", two.data(), 4, {0, 8, 9}},
        {"an empty file", two.data(), 0, {7, 8, 9}},
        {"more than three values", four.data(), 16, {0, 2, 0}},
        {"no file", nullptr, 0, {7, 8, 9}},
    };
    // A value is replaced only if its four bytes are all there. From {7, 8, 9}, the eight bytes of
    // {0, 5} give {0, 5, 9}, but the first six give {0, 8, 9}, since half of the 5 is not used.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the previous case, which the "no file" case would otherwise read.
        // Removing a file that does not exist is not an error.
        std::filesystem::remove("VORNTool.Cfg");
        if (c.bytes != nullptr) {
            put("VORNTool.Cfg", std::string(c.bytes, c.length));
        }
        g_ToolSettings = {7, 8, 9};

        // The result is ignored because this test writes no VORNData.Cfg. It thereby also shows
        // that the tool settings are read even when there is no data file to load.
        Data_Load();

        EXPECT_EQ(g_ToolSettings.cdTool, c.expected.cdTool);
        EXPECT_EQ(g_ToolSettings.historyTool, c.expected.historyTool);
        EXPECT_EQ(g_ToolSettings.phoneTool, c.expected.phoneTool);
    }
    EXPECT_TRUE(takeMessages().empty());
}

TEST_F(DataLoadTest, ToolSettingsAreReadAlongsideAGoodDataFile) {
    put("VORNTool.Cfg", df::ToolFileBytes({1, 0, 1}));
    put(TwoCategories());

    ASSERT_EQ(Data_Load(), 1);
    EXPECT_EQ(g_ToolSettings.historyTool, 0u);

    // With the tool file gone, the values from the previous load stay in memory instead of falling
    // back to defaults.
    std::filesystem::remove("VORNTool.Cfg");
    ASSERT_EQ(Data_Load(), 1);
    EXPECT_EQ(g_ToolSettings.cdTool, 1u);
    EXPECT_EQ(g_ToolSettings.historyTool, 0u);
    EXPECT_EQ(g_ToolSettings.phoneTool, 1u);
}

// Only four sizes count: the category's width and height, the global box's height and the meter
// box's height. The other numbers in those five boxes are decoys that must be overwritten, while
// the toolbar's area is kept as it is.
TEST_F(DataLoadTest, AreasAreRecomputedFromTheSizesThatCount) {
    df::DataFile file;
    df::Header& h = file.header;
    h.barArea = {0.1f, 0.2f, 0.3f, 0.4f};
    h.categoryStyle.area = {0.3f, 0.2f, 0.4f, 0.35f};
    h.appStyle.area = {0.9f, 0.9f, 0.9f, 0.9f};
    h.globalStyle.area = {0.7f, 0.7f, 0.7f, 0.2f};
    h.toolBoxArea = {0.6f, 0.6f, 0.6f, 0.6f};
    h.meterBoxArea = {0.5f, 0.5f, 0.5f, 0.3f};
    put(file);

    ASSERT_EQ(Data_Load(), 1);

    struct Expect {
        const char* box;
        // A reference into the global header, so each row reads the value left by the load above.
        const AreaFractions& area;
        float x, y, width, height;
    };
    // The category width 0.4 sets the left column, leaving 1 - 0.4 = 0.6 for the applications at
    // full height. Down that column come the category to 0.35, the global box to 0.55 and the
    // meter box from 0.7 to the bottom; the tool box gets the gap between, 0.15 high.
    const float width = 0.4f;
    const std::vector<Expect> expected = {
        {"category", g_DataHeader.categoryStyle.area, 0.0f, 0.0f, width, 0.35f},
        {"application", g_DataHeader.appStyle.area, width, 0.0f, 1.0f - width, 1.0f},
        {"global", g_DataHeader.globalStyle.area, 0.0f, 0.35f, width, 0.2f},
        {"tool", g_DataHeader.toolBoxArea, 0.0f, 0.35f + 0.2f, width,
         (1.0f - 0.3f) - (0.35f + 0.2f)},
        {"meter", g_DataHeader.meterBoxArea, 0.0f, 0.7f, width, 0.3f},
        {"toolbar", g_DataHeader.barArea, 0.1f, 0.2f, 0.3f, 0.4f},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.box);
        // These fractions are not exact in binary and some are results of subtraction, so the
        // comparison allows for rounding.
        EXPECT_FLOAT_EQ(e.area.x, e.x);
        EXPECT_FLOAT_EQ(e.area.y, e.y);
        EXPECT_FLOAT_EQ(e.area.width, e.width);
        EXPECT_FLOAT_EQ(e.area.height, e.height);
    }
}

TEST_F(DataLoadTest, KeepSelectionIsSetForCategoriesAndClearedForTheOthers) {
    struct Case {
        DWORD category, app, global;
    };
    // The rows cover the bit 0x20 both set and clear on input, among few and many other bits,
    // which must survive. For example, category 0xFFFFFFDF becomes 0xFFFFFFFF, application 0x3F
    // becomes 0x1F, and category 0x23 stays as it is.
    const std::vector<Case> cases = {
        {0x00, 0x20, 0x20},
        {0x23, 0x3F, 0xFFFFFFFF},
        {0xFFFFFFDF, 0x03, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.category << " " << c.app << " " << c.global);
        df::DataFile file;
        file.header.categoryStyle.flags = c.category;
        file.header.appStyle.flags = c.app;
        file.header.globalStyle.flags = c.global;
        put(file);

        ASSERT_EQ(Data_Load(), 1);

        EXPECT_EQ(g_DataHeader.categoryStyle.flags, c.category | 0x20u);
        EXPECT_EQ(g_DataHeader.appStyle.flags, c.app & ~0x20u);
        EXPECT_EQ(g_DataHeader.globalStyle.flags, c.global & ~0x20u);
    }
}

}  // namespace
}  // namespace vorn::test
