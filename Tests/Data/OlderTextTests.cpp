// A data file an older configuration program wrote in Windows-1252, read under the UTF-8 code
// page: its texts that are not UTF-8 are taken as Windows-1252, the ones that are stay, and the
// file itself is left as it is; under Windows-1252 every byte is as it was.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "Platform/Kernel/CodePage.h"

namespace vorn::test {
namespace {

namespace df = vorn::datafile;

df::DataFile OlderFile() {
    df::DataFile file;
    file.categories = {{"Caf\xE9",
                        "C:\\Caf\xE9\\",
                        {{"", "B\xFCro", ".desktop"}, {"", "Caf\xC3\xA9", ".desktop"}}}};
    file.globals = {{"", "\x80 5", ""}};
    return file;
}

struct Case {
    const char* name;
    UINT codePage;
    std::vector<std::string> texts;  // category name, folder, button names, global name
};

class OlderTextTest : public DataTest, public ::testing::WithParamInterface<Case> {};

TEST_P(OlderTextTest, AnOlderFileReadsAsItWasMeant) {
    const Case& c = GetParam();
    vorn::kernel::setActiveCodePage(c.codePage);
    const std::string bytes = OlderFile().bytes();
    put("VORNData.Cfg", bytes);
    ASSERT_EQ(Data_Load(), 1);
    ASSERT_EQ(g_DataHeader.categoryCount, 1u);
    const CategoryRec& category = g_DataCategories[0];
    std::vector<std::string> texts = {category.name, category.folder, category.buttons[0].name,
                                      category.buttons[1].name, g_DataGlobals[0].name};
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(dir.read("VORNData.Cfg"), bytes) << "the launcher does not rewrite it";
    EXPECT_TRUE(takeMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, OlderTextTest,
    ::testing::Values(
        Case{"Windows1252", 1252, {"Caf\xE9", "C:\\Caf\xE9\\", "B\xFCro", "Caf\xC3\xA9", "\x80 5"}},
        Case{"Utf8",
             65001,
             {"Caf\xC3\xA9", "C:\\Caf\xC3\xA9\\", "B\xC3\xBCro", "Caf\xC3\xA9", "\xE2\x82\xAC 5"}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// The phone book reads its Strings the same way.
TEST_F(DataTest, AStringUpToItsInnerZeroIsTakenAsWindows1252) {
    vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageUtf8);
    put("Strings.bin", df::StringBytes(std::string("Caf\xE9\0tail", 9)) + df::StringBytes("ok"));
    FILE* file = fopen("Strings.bin", "rb");
    ASSERT_NE(file, nullptr);
    char* first = nullptr;
    char* second = nullptr;
    EXPECT_EQ(Data_ReadString(file, &first), 1);
    EXPECT_EQ(Data_ReadString(file, &second), 1);
    fclose(file);
    EXPECT_STREQ(first, "Caf\xC3\xA9");
    EXPECT_STREQ(second, "ok");
    free(first);
    free(second);
}

}  // namespace
}  // namespace vorn::test
