// The launcher working end to end in process: the category box shows the categories, choosing
// one refills the application box from the icon cache, and pressing a button opens its file.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AllocationFault.h"
#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Pixels.h"
#include "Platform/Host/Headless/HeadlessHost.h"
#include "Platform/Shell/FileIcon.h"
#include "Platform/Win32.h"
#include "ShellTestDesktop.h"

namespace {

namespace fs = std::filesystem;
using vorn::datafile::Button;
using vorn::datafile::Category;
using vorn::datafile::DataFile;

// The tests write shortcuts and a data file to a temporary directory, start the modules on a
// headless host and press buttons through Button_Select. What a press did is read back from two
// places: the ButtonBox structures, for captions and image lists, and the session's event list,
// for sounds, launches and message boxes. The fixture only prepares the files; each test calls
// start with its own data file, and any shortcut or theme it adds must be written before that. The
// events pile up over a whole test, so the counts include what start itself caused.
constexpr int kCategoryBox = 0;  // in WinMain's order of creation
constexpr int kAppBox = 1;
constexpr int kGlobalBox = 2;

// SetUp leaves the launcher stopped, so that a test can still change the shortcuts, the themes or
// the data file.
class LauncherBoxesTest : public vorn::test::HeadlessTest {
protected:
    void SetUp() override {
        // A minute of virtual time for letTimePass to spend.
        vorn::host::install(std::make_unique<vorn::host::HeadlessHost>(
            vorn::host::HeadlessOptions{.script = "wait 60000\n", .keepEvents = true}));
        // The run directory's sound shortcuts, so that the effects are heard.
        fs::copy(fs::path(VORN_BINARY_DIR) / "run" / "Media", dir.path() / "Media",
                 fs::copy_options::recursive);
        // Must be set before the entry calls below, which write into this folder.
        apps = dir.path() / "apps";
        desktop.program(dir.path() / "bin" / "editor");
        entry("editor", "Editor");
        entry("browser", "Browser");
        entry("mail", "Mail");
    }

    // Runs after a failed assertion too, so the next test does not find this one's modules still
    // started.
    void TearDown() override { vorn::test::stopLauncherModules(); }

    // Lets the virtual clock run, so that a sound playing has ended.
    static void letTimePass(UINT ms = 1000) { vorn::test::HeadlessSession::letTimePass(ms); }

    // The title differs from the file name by its capital, which shows where a caption comes from:
    // the boxes show "editor", the data file's name, not "Editor". All the entries run the same
    // program.
    void entry(const std::string& name, const std::string& title) const {
        desktop.write(apps / (name + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=" + title +
                          "\nExec=" + (dir.path() / "bin/editor").string() + " %f\n");
    }

    // Two buttons, "missing" and "gone", name shortcuts that SetUp does not write, for the tests
    // of failed launches. The third category has no buttons at all.
    DataFile sample() const {
        DataFile file;
        // The parts of a path are joined as they stand, so the folder brings its own slash: folder
        // + "editor" + ".desktop".
        std::string folder = apps.string() + "/";
        file.categories.push_back(Category{.name = "Office", .folder = folder});
        file.categories[0].buttons = {{.name = "editor", .suffix = ".desktop"},
                                      {.name = "missing", .suffix = ".desktop"}};
        file.categories.push_back(Category{.name = "Internet", .folder = folder});
        file.categories[1].buttons = {{.name = "browser", .suffix = ".desktop"},
                                      {.name = "mail", .suffix = ".desktop"},
                                      {.prefix = "", .name = "editor", .suffix = ".desktop"}};
        file.categories.push_back(Category{.name = "Empty", .folder = folder});
        // Added to the style's other flags, not put in their place, so the global box gets
        // captions besides what it already shows.
        file.header.globalStyle.flags |= vorn::datafile::kCaptions;
        // A global button belongs to no category, so its prefix carries the whole folder.
        file.globals = {{.prefix = folder, .name = "mail", .suffix = ".desktop"},
                        {.prefix = folder, .name = "gone", .suffix = ".desktop"}};
        return file;
    }

    // The file has to be on disk before Main_Reload, which fills the boxes from it.
    void start(const DataFile& file) {
        file.write(dir.path() / "VORNData.Cfg");
        vorn::test::startLauncherModules();
        ASSERT_EQ(Main_Reload(1), 1);
    }

    // Takes the first line of each caption. A button without one gives an empty string, so the
    // result keeps one entry per button and its positions match the button numbers.
    std::vector<std::string> captions(int box) const {
        std::vector<std::string> texts;
        const ButtonBox* b = Button_GetBox(box);
        for (DWORD i = 0; i < b->count; ++i) {
            texts.push_back(b->lines && b->lines[i] && b->lines[i][0] ? b->lines[i][0] : "");
        }
        return texts;
    }

    // The kinds of effects from the given index on: "sound" and "shellexecute" in order.
    std::vector<std::string> effectsSince(size_t from) const {
        // Message boxes are kept too, so a test can check that an error is reported after the
        // launch was tried.
        std::vector<std::string> kinds;
        auto all = session.events();
        for (size_t i = from; i < all.size(); ++i) {
            if (all[i].ev() == "sound" || all[i].ev() == "shellexecute" ||
                all[i].ev() == "messagebox") {
                kinds.push_back(all[i].ev());
            }
        }
        return kinds;
    }

    // The base class's dir is built before this member and destroyed after it, so the path is
    // valid for the whole life of desktop.
    vorn::test::ShellDesktop desktop{dir.path() / "desktop"};
    fs::path apps;
};

TEST_F(LauncherBoxesTest, BoxesShowTheCategoriesAndTheFirstCategorysButtons) {
    start(sample());
    EXPECT_EQ(Button_GetBox(kCategoryBox)->count, 3u);
    EXPECT_EQ(captions(kCategoryBox), (std::vector<std::string>{"Office", "Internet", "Empty"}));
    EXPECT_EQ(g_CategoryCurrent, 0);
    EXPECT_EQ(captions(kAppBox), (std::vector<std::string>{"editor", "missing"}));
    EXPECT_EQ(captions(kGlobalBox), (std::vector<std::string>{"mail", "gone"}));
    // Every button has a picture: a missing file shows the stock application icon.
    const ButtonBox* app = Button_GetBox(kAppBox);
    // Fatal, because the next lines use the image list.
    ASSERT_NE(app->desc->imageList, nullptr);
    // One picture for each of the two buttons, though only one of them has a file.
    EXPECT_EQ(ImageList_GetImageCount(app->desc->imageList), 2);
    EXPECT_GE(app->desc->imageIndices[1], 0);
    auto sounds = session.events("sound");
    // The tool box's rebuild chooses its first tool with a sound just before the first
    // category is chosen, whose sound is not played over it.
    ASSERT_EQ(sounds.size(), 1u) << "one sound at a time";
    EXPECT_EQ(sounds[0].str("file"), "Media/Sounds/Tool.wav");
}

TEST_F(LauncherBoxesTest, ChoosingACategoryRefillsFromTheCacheWithoutTheShell) {
    start(sample());
    // The tool's sound from the start must have ended, or the category's would not be played and
    // the count below would stay at 1.
    letTimePass();
    // Read after start, whose own look-ups fill the cache and are not to be counted.
    std::uint64_t calls = vorn::shell::fileInfoCallCount();
    Button_Select(kCategoryBox, 1);
    EXPECT_EQ(vorn::shell::fileInfoCallCount(), calls) << "no icon is looked up again";
    EXPECT_EQ(captions(kAppBox), (std::vector<std::string>{"browser", "mail", "editor"}));
    // One from the start and one from this choice.
    EXPECT_EQ(session.events("sound").size(), 2u);

    // The current category again: nothing happens, no sound.
    CategoryButton_Select(1);
    EXPECT_EQ(session.events("sound").size(), 2u);

    Button_Select(kCategoryBox, 2);
    EXPECT_EQ(Button_GetBox(kAppBox)->count, 0u) << "a category without buttons shows none";
}

TEST_F(LauncherBoxesTest, PressingAnApplicationButtonPlaysTheSoundThenOpensTheFile) {
    start(sample());
    letTimePass();
    // The number of events so far is the index of the first one that the press adds.
    size_t before = session.events().size();
    Button_Select(kAppBox, 0);
    EXPECT_EQ(effectsSince(before), (std::vector<std::string>{"sound", "shellexecute"}));
    auto launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].str("file"), (apps / "editor.desktop").string());
    EXPECT_TRUE(session.messageBoxes().empty());
}

TEST_F(LauncherBoxesTest, AnApplicationThatCannotStartShowsOnlyTheShellsBox) {
    start(sample());
    Button_Select(kAppBox, 1);  // missing.desktop
    auto boxes = session.messageBoxes();
    // Exactly one: a failed launch from this box adds no report of the launcher's own, unlike one
    // from the global box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].str("title"), "Vornbar Error") << "the shell's own box, none of ours";
}

TEST_F(LauncherBoxesTest, AGlobalButtonThatCannotStartIsReportedWithTheSystemText) {
    start(sample());
    letTimePass();
    size_t before = session.events().size();
    Button_Select(kGlobalBox, 1);  // gone.desktop
    // The first box is the shell's, the second the launcher's report.
    EXPECT_EQ(effectsSince(before),
              (std::vector<std::string>{"sound", "shellexecute", "messagebox", "messagebox"}));
    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].str("title"), "Vornbar Error");
    // Finding the text at position 0 means that the box starts with it. The comparison stops at
    // "Line=", since the number after it changes whenever the source file is edited.
    EXPECT_EQ(boxes[1].str("text").rfind("Unable to launch application.\n"
                                         "The system cannot find the file specified.\r\n\nLine=",
                                         0),
              0u)
        << boxes[1].str("text");
    EXPECT_TRUE(boxes[1].str("text").ends_with("File=Src\\Main\\VORN_GlobalButton"));

    Button_Select(kGlobalBox, 0);
    auto launches = session.events("shellexecute");
    // The failed launch is in the list as well, so the one wanted is the last.
    EXPECT_EQ(launches.back().str("file"), (apps / "mail.desktop").string());
}

TEST_F(LauncherBoxesTest, PressesAfterAFailedReloadFindAnEmptyModel) {
    start(sample());
    std::string damaged = sample().bytes();
    // One changed byte is enough for the reload to turn the file down.
    damaged[328] = 0;
    dir.write("VORNData.Cfg", damaged);
    EXPECT_EQ(Main_Reload(0), 0);
    ASSERT_EQ(session.messageBoxes().size(), 1u);
    // The buttons outlive the data behind them, so a press can still arrive with an id that the
    // empty model does not have. The presses below go through each box in turn.
    EXPECT_EQ(Button_GetBox(kCategoryBox)->count, 3u) << "the boxes keep their buttons";

    size_t launches = session.events("shellexecute").size();
    Button_Select(kAppBox, 0);
    EXPECT_EQ(session.events("shellexecute").size(), launches) << "nothing to launch";
    Button_Select(kGlobalBox, 0);
    auto boxes = session.messageBoxes();
    // One box from the reload and one from the global button; the application button's press added
    // none.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].str("text").rfind("Button Id out of range.\n", 0), 0u);
    Button_Select(kCategoryBox, 1);
    boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2].str("text").rfind("Button Id is out of range.\n", 0), 0u);
    // With no categories at all, the first button empties the application box.
    Button_Select(kCategoryBox, 0);
    EXPECT_EQ(Button_GetBox(kAppBox)->count, 0u);
    EXPECT_EQ(session.messageBoxes().size(), 3u);
}

TEST_F(LauncherBoxesTest, APathLongerThanTheIconBufferOpensWhole) {
    // A folder deep enough that the launch path passes MAX_PATH.
    fs::path deep = apps;
    // Six folders of 48 characters, each with its separator, add 6 * 49 = 294 characters, already
    // more than MAX_PATH, which is 260.
    for (int i = 0; i < 6; ++i) deep /= std::string(48, static_cast<char>('a' + i));
    desktop.write(deep / "tool.desktop", "[Desktop Entry]\nType=Application\nName=Tool\nExec=" +
                                             (dir.path() / "bin/editor").string() + "\n");
    DataFile file = sample();
    file.categories[0].folder = deep.string() + "/";
    file.categories[0].buttons = {{.name = "tool", .suffix = ".desktop"}};
    start(file);
    std::string path = (deep / "tool.desktop").string();
    // Checks the premise: with a shorter path the test would pass without trying the long case.
    ASSERT_GT(path.size(), static_cast<size_t>(MAX_PATH));
    Button_Select(kAppBox, 0);
    auto launches = session.events("shellexecute");
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].str("file"), path);
    EXPECT_TRUE(session.messageBoxes().empty());
}

TEST_F(LauncherBoxesTest, WithoutTheIconBitTheBoxesShowCaptionsOnly) {
    DataFile file = sample();
    // Assigned, not added, so the icon bit and every other flag is cleared.
    file.header.categoryStyle.flags = vorn::datafile::kCaptions;
    file.header.appStyle.flags = vorn::datafile::kCaptions;
    file.header.globalStyle.flags = vorn::datafile::kCaptions;
    start(file);
    EXPECT_EQ(Button_GetBox(kCategoryBox)->desc->imageList, nullptr);
    EXPECT_EQ(Button_GetBox(kAppBox)->desc->imageList, nullptr);
    // Choosing a category refills the application box by another route than the reload, and that
    // must not bring an image list back.
    Button_Select(kCategoryBox, 1);
    EXPECT_EQ(Button_GetBox(kAppBox)->desc->imageList, nullptr);
    EXPECT_EQ(captions(kAppBox).size(), 3u);
}

// On the toolbar, an application whose only icon is an SVG in hicolor shows it, and one with
// its own PNG in hicolor shows that over the user's theme's generic program icon.
TEST_F(LauncherBoxesTest, ApplicationButtonsShowTheApplicationsOwnIcons) {
    // Each picture has a colour of its own, so counting pixels of one colour tells which picture a
    // button drew.
    constexpr std::uint32_t kRed = 0xE01010, kBlue = 0x1010E0, kGreen = 0x10C020;
    constexpr std::uint32_t kGeneric = 0x8020A0;
    desktop.themeIndex("hicolor", {{"32x32/apps", "Size=32\nType=Fixed\n"},
                                   {"scalable/apps",
                                    "Size=64\nMinSize=8\nMaxSize=512\n"
                                    "Type=Scalable\n"}});
    desktop.theme("Adwaita", {16, 32});
    desktop.chooseTheme("Adwaita");
    desktop.themeIcon("Adwaita", 32, "application-x-executable", kGeneric);
    desktop.svg(desktop.share() / "icons/hicolor/scalable/apps/drawing.svg", kRed, kBlue);
    desktop.themeIcon("hicolor", 32, "mail", kGreen);
    std::string exec = (dir.path() / "bin/editor").string();
    // Replaces the entry from SetUp, which names no icon; "editor" is left as it was and so falls
    // back to the generic one.
    desktop.write(apps / "drawing.desktop",
                  "[Desktop Entry]\nType=Application\nName=D\nIcon=drawing\nExec=" + exec + "\n");
    desktop.write(apps / "mail.desktop",
                  "[Desktop Entry]\nType=Application\nName=M\nIcon=mail\nExec=" + exec + "\n");
    DataFile file = sample();
    file.categories[0].buttons = {{.name = "drawing", .suffix = ".desktop"},
                                  {.name = "mail", .suffix = ".desktop"},
                                  {.name = "editor", .suffix = ".desktop"}};
    start(file);
    // The buttons have to be visible and painted before their pixels can be counted.
    ToolWin_Show(SW_SHOWDEFAULT);
    session.pump();
    const ButtonBox* box = Button_GetBox(kAppBox);
    ASSERT_EQ(box->count, 3u);
    // Colours are written 0xRRGGBB here, while a COLORREF keeps red in the lowest byte. Passed on
    // unchanged, kRed, 0xE01010, would be counted as the blue 0x1010E0, so the bytes are taken
    // apart and put together by RGB.
    auto count = [&](DWORD button, std::uint32_t rgb) {
        RECT client;
        GetClientRect(box->buttons[button], &client);
        COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
        return vorn::test::countPixels(box->buttons[button], client, colour);
    };
    // Half of a 32 x 32 icon each, whatever part of the face a caption takes.
    EXPECT_EQ(count(0, kRed), 16 * 32) << "the SVG's left half";
    EXPECT_EQ(count(0, kBlue), 16 * 32) << "the SVG's right half";
    EXPECT_EQ(count(1, kGreen), 32 * 32);
    EXPECT_EQ(count(1, kGeneric), 0);
    EXPECT_EQ(count(2, kGeneric), 32 * 32) << "an entry without an icon of its own";
}

// A rebuild that fails midway leaves no descriptor pointing at what its clean-up freed: the box
// still paints, without icons, and the next reload fills it again.
TEST_F(LauncherBoxesTest, ABoxWhoseRebuildFailedMidwayStillPaints) {
    struct Case {
        const char* what;
        int (*rebuild)();
        int box;
        // 0 fails the first allocation after arming, 2 lets two succeed and fails the third.
        int skipCalls;  // the allocation that fails: the index table, the first category's table
    };
    const Case cases[] = {
        {"category box", CategoryButton_Rebuild, kCategoryBox, 0},
        {"application box", AppButton_Rebuild, kAppBox, 2},
        {"global box", GlobalButton_Rebuild, kGlobalBox, 0},
    };
    start(sample());
    // Hidden windows get no paint messages, so without this the pump below would test nothing.
    ToolWin_Show(SW_SHOWDEFAULT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Armed directly before the rebuild, so that no other allocation uses up the count.
        vorn::test::ArmAllocationFault(c.skipCalls);
        EXPECT_EQ(c.rebuild(), 0);
        EXPECT_TRUE(vorn::test::DisarmAllocationFault());

        const ButtonBox* box = Button_GetBox(c.box);
        EXPECT_EQ(box->desc->imageIndices, nullptr);
        // Marks every button as needing a repaint, so the pump draws from the descriptor as the
        // failed rebuild left it.
        for (DWORD i = 0; i < box->count; ++i) InvalidateRect(box->buttons[i], nullptr, TRUE);
        session.pump();
        // Fills the boxes again before the next case; fatal, because that case would otherwise
        // start from a broken box.
        ASSERT_EQ(Main_Reload(0), 1);
    }
}

}  // namespace
