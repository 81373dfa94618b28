// The launcher beyond one code page: a category folder named "Café" on disk opens from a data file
// that names it in UTF-8, in Windows-1252, or in an older file's Windows-1252 under the UTF-8 code
// page; a sound shortcut to "café.wav" plays that file; a caption is never cut inside a character.
#include <filesystem>
#include <string>
#include <vector>

#include "ButtonBoxFixture.h"
#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Kernel/CodePage.h"
#include "Platform/Kernel/DosPath.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"
#include "SoundFiles.h"
#include "VORN_Sound.h"

namespace {

namespace fs = std::filesystem;
using vorn::datafile::Category;
using vorn::datafile::DataFile;

// Box numbers as Button_GetBox and Button_Select take them. The category box comes first, and the
// application box shows the buttons of the chosen category.
constexpr int kCategoryBox = 0;
constexpr int kAppBox = 1;
const std::string kCafeUtf8 = "Caf\xC3\xA9";

// One spelling of the folder in the data file, the code page it is read under, and the caption
// expected from it. The folder on disk has the same name in every case.
struct FolderCase {
    const char* name;
    UINT codePage;
    std::string cafe;   // how the data file spells it
    std::string shown;  // the caption the category box shows
};

class CategoryFolderTest : public vorn::test::HeadlessTest,
                           public ::testing::WithParamInterface<FolderCase> {
protected:
    void SetUp() override {
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = "wait 60000\n", .keepEvents = true}));
        // The code page is set here, before the test body starts the modules and loads the data
        // file, so the names in that file are read under the code page of the case.
        vorn::kernel::setActiveCodePage(GetParam().codePage);
        fs::copy(fs::path(VORN_BINARY_DIR) / "run" / "Media", dir.path() / "Media",
                 fs::copy_options::recursive);
        editor = desktop.program(dir.path() / "bin" / "editor");
        // The folder is created under its UTF-8 name whatever the code page. In the 1252 case the
        // launcher must therefore get from the single byte E9 to the two bytes C3 A9 to find it.
        desktop.write(dir.path() / kCafeUtf8 / "editor.desktop",
                      "[Desktop Entry]\nType=Application\nName=Editor\nExec=" + editor + " %f\n");
    }
    void TearDown() override { vorn::test::stopLauncherModules(); }

    // The directory belongs to the base class, so it already exists when this member is
    // initialised from it.
    vorn::test::ShellDesktop desktop{dir.path() / "desktop"};
    std::string editor;
};

TEST_P(CategoryFolderTest, TheFolderOnDiskOpensFromTheDataFile) {
    const FolderCase& c = GetParam();
    DataFile file;
    // The folder ends in a backslash because the button's name and suffix are added to it:
    // "Café\", "editor" and ".desktop" lead to the entry that SetUp wrote.
    file.categories.push_back(Category{.name = c.cafe, .folder = c.cafe + "\\"});
    file.categories[0].buttons = {{.name = "editor", .suffix = ".desktop"}};
    file.write(dir.path() / "VORNData.Cfg");
    vorn::test::startLauncherModules();
    ASSERT_EQ(Main_Reload(1), 1);
    const ButtonBox* categories = Button_GetBox(kCategoryBox);
    ASSERT_EQ(categories->count, 1u);
    EXPECT_STREQ(categories->lines[0][0], c.shown.c_str());

    Button_Select(kAppBox, 0);
    EXPECT_TRUE(session.messageBoxes().empty()) << "no \"Cannot find\"";
    std::vector<vorn::host::Event> launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    // The entry's Exec line ends in %f, but no document is passed, so the field expands to nothing
    // and the program's path is the only argument.
    EXPECT_EQ(launches[0].texts("argv"), (std::vector<std::string>{editor}));
}

// In the last case the byte E9 ends the name. In UTF-8 it would have to begin a character of three
// bytes, so the name is not well formed and is expected to be taken as Windows-1252 and shown as
// C3 A9. Under 1252 the caption keeps its single byte.
INSTANTIATE_TEST_SUITE_P(CodePages, CategoryFolderTest,
                         ::testing::Values(FolderCase{"Utf8", 65001, kCafeUtf8, kCafeUtf8},
                                           FolderCase{"Windows1252", 1252, "Caf\xE9", "Caf\xE9"},
                                           FolderCase{"OlderFileUnderUtf8", 65001, "Caf\xE9",
                                                      kCafeUtf8}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct SoundCase {
    const char* name;
    UINT codePage;
    vorn::shell::ShellLinkRecipe link;
};

// The fixture serves both the parameterised test and a plain TEST_F. The plain one has no
// parameter, so it must not call GetParam.
class SoundCodePageTest : public vorn::test::HeadlessTest,
                          public ::testing::WithParamInterface<SoundCase> {};

// The shortcut names the sound as its writer's code page had it; the file on disk is café.wav.
TEST_P(SoundCodePageTest, AShortcutToCafeWavPlaysThatFile) {
    const SoundCase& c = GetParam();
    vorn::kernel::setActiveCodePage(c.codePage);
    // The length of 150 ms is checked again at the end, as a second sign that this very file was
    // played.
    vorn::test::writeTone(dir.path() / "Media" / "Sounds" / ("caf\xC3\xA9.wav"), 150);
    vorn::shell::ShellLinkRecipe link = c.link;
    // A full path depends on the temporary directory, so the case holds only the file name and the
    // folder is put in front of it here, in DOS form. Cases with a relative path leave the target
    // empty and skip this.
    if (!link.target.empty()) {
        link.target =
            vorn::kernel::dosPathOf((dir.path() / "Media/Sounds").string()) + "\\" + link.target;
    }
    // Only Hide.wav.lnk is written, while the effect asked for is Hide.wav, so the sound can be
    // reached only through the shortcut. The relative paths start from the shortcut's own folder,
    // Media.
    vorn::test::writeLink(dir.path() / "Media" / "Hide.wav.lnk", link);
    char effect[] = "Media\\Hide.wav";
    EXPECT_NE(Sound_Play(effect, nullptr), 0);
    std::vector<vorn::host::Event> sounds = session.events("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(fs::path(sounds[0].str("file")).filename(), "caf\xC3\xA9.wav") << "not the default";
    EXPECT_EQ(sounds[0].num("ms"), 150);
}

// In OlderLinkUnderUtf8 a full stop follows the byte E9, which cannot continue a UTF-8 character,
// so the path has to be read as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    CodePages, SoundCodePageTest,
    ::testing::Values(
        SoundCase{"RelativeIn1252", 1252, {.relativePath = ".\\Sounds\\caf\xE9.wav"}},
        SoundCase{"RelativeInUtf8", 65001, {.relativePath = ".\\Sounds\\caf\xC3\xA9.wav"}},
        SoundCase{"OlderLinkUnderUtf8", 65001, {.relativePath = ".\\Sounds\\caf\xE9.wav"}},
        SoundCase{"FullPathIn1252", 1252, {.target = "caf\xE9.wav"}},
        SoundCase{"FullPathInUtf8WithUnicode",
                  65001,
                  {.target = "caf\xC3\xA9.wav", .unicode = true, .unicodeLinkInfo = true}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(SoundCodePageTest, PlaySoundTakesTheNameInTheCodePage) {
    vorn::test::writeTone(dir.path() / ("caf\xC3\xA9.wav"), 100);
    for (UINT codePage : {1252u, 65001u}) {
        vorn::kernel::setActiveCodePage(codePage);
        // The conversion uses the active code page, so it must come after the call that sets it.
        // The name holds one byte E9 under 1252 and stays C3 A9 under UTF-8.
        std::string name = vorn::kernel::utf8ToAnsi("caf\xC3\xA9.wav");
        EXPECT_TRUE(PlaySoundA(name.c_str(), nullptr, SND_FILENAME | SND_ASYNC)) << codePage;
        // Half a second lets the tone of 100 ms end before the next round asks for it again.
        session.letTimePass(500);
    }
    std::vector<vorn::host::Event> sounds = session.events("sound");
    ASSERT_EQ(sounds.size(), 2u);
    // The events give the file's name in UTF-8 in both rounds, whatever bytes PlaySoundA was
    // given.
    for (const vorn::host::Event& sound : sounds) EXPECT_EQ(sound.str("file"), "caf\xC3\xA9.wav");
}

// A caption of one line in a 60-pixel caption area, cut by characters: the cut falls before or
// after a character of several bytes, never inside it.
class CaptionCodePageTest : public vorn::test::ButtonBoxFixture {
protected:
    void SetUp() override {
        start();
        vorn::kernel::setActiveCodePage(vorn::kernel::kCodePageUtf8);
    }
};

TEST_F(CaptionCodePageTest, TheLastLineIsCutBetweenCharacters) {
    struct Case {
        const char* name;
        std::string character;
    };
    // Characters of two, three and four bytes. The second entry holds two characters, so each
    // repetition adds six bytes.
    const Case cases[] = {{"Umlaut", "\xC3\xBC"},
                          {"Ideographs", "\xE5\x9B\xBE\xE5\xBD\xA2"},
                          {"Emoji", "\xF0\x9F\x98\x80"}};
    int box = Button_Create(parent);
    for (const Case& c : cases) {
        // Different starts move the cut across every byte of the characters.
        for (size_t lead = 0; lead < 12; ++lead) {
            SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(lead));
            // The caption grows to at least 120 pixels, twice the room there is, so it has to be
            // cut at every lead.
            std::string caption = std::string(lead, 'i');
            while (measure(caption) < 120) caption += c.character;
            vorn::test::boxLog().captions = {caption};
            ASSERT_EQ(Button_Change(box, describe(BBF_CAPTIONS, 1, 1, 1), 0, 0, 64, 20), 1);
            std::vector<std::string> lines = linesOf(box, 0);
            ASSERT_EQ(lines.size(), 1u);
            const std::string& line = lines[0];
            EXPECT_EQ(caption.compare(0, line.size(), line), 0) << "a start of the caption";
            EXPECT_TRUE(vorn::kernel::isWellFormedUtf8(line)) << "no half a character";
            EXPECT_LT(line.size(), caption.size());
            EXPECT_LE(measure(line), 60);
            // Together with the check above, this shows that the cut is as late as it can be. If
            // the line were one "i" and three emoji, 13 bytes, the next character would end at
            // byte 17, and those 17 bytes must measure more than 60 pixels.
            size_t next = line.size() + vorn::kernel::ansiCharLength(caption, line.size());
            EXPECT_GT(measure(caption.substr(0, next)), 60) << "the next character would not fit";
        }
    }
}

}  // namespace
