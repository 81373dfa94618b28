// Start-up and reload in process: the single instance, the first start from the basic file,
// the error box when there is none, and reloads through the toolbar window's procedure.
#include <filesystem>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "LauncherModules.h"
#include "Platform/Win32.h"
#include "SplashMedia.h"
#include "VORN_Data.h"
#include "VORN_Main.h"
#include "VORN_ToolWin.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;

// Both `dir` and `session` come from the base class. Stopping the modules in TearDown also follows
// the tests where WinMain returned before starting anything, and it is what clears up after a test
// that stopped at a failed ASSERT.
class StartupTest : public vorn::test::HeadlessTest {
protected:
    // The splash screen's files are there, as in the folder the build runs the launcher in.
    void SetUp() override { vorn::test::writeSplashMedia(dir.path()); }
    void TearDown() override { vorn::test::stopLauncherModules(); }

    // One category with one button and one global button, enough for a file that loads. The
    // category name is the only thing that differs between samples, so a test can tell from it
    // which file the model came from.
    static DataFile sample(const char* categoryName) {
        DataFile file;
        file.categories.push_back(Category{.name = categoryName, .folder = "/usr/bin/"});
        file.categories[0].buttons.push_back({.name = "xterm"});
        file.globals.push_back({.prefix = "/usr/bin/", .name = "true"});
        return file;
    }

    static int runWinMain() {
        // WinMain takes a writable `char*`, which a string literal may not be converted to, hence
        // the local array.
        char commandLine[] = "";
        return WinMain(reinterpret_cast<HINSTANCE>(0x400000), nullptr, commandLine, SW_SHOWDEFAULT);
    }

    // The modules as WinMain starts them, before the first load.
    static HWND makeToolbarWindow() {
        vorn::test::startLauncherModules();
        return g_hToolWin;
    }
};

TEST_F(StartupTest, SecondCopyReturnsBeforeAnyWindowOrMessage) {
    // The test plays the first copy: it creates the mutex under the launcher's own name. FALSE
    // leaves it unowned, so it is the existence of the name that must stop the second copy, not
    // the ownership.
    HANDLE first = CreateMutexA(nullptr, FALSE, "Vornbar_Mutex");
    ASSERT_NE(first, nullptr);
    // With a basic file present, a copy that did go on would make VORNData.Cfg from it, so the
    // missing data file below proves the early return.
    sample("Office").write(dir.path() / "VORNBasic.Cfg");

    EXPECT_EQ(runWinMain(), 0);
    EXPECT_TRUE(session.events("window").empty());
    EXPECT_TRUE(session.messageBoxes().empty());
    EXPECT_FALSE(dir.exists("VORNData.Cfg"));
}

TEST_F(StartupTest, WithoutAnyConfigurationShowsOneBoxAndStops) {
    EXPECT_EQ(runWinMain(), 0);
    auto boxes = session.messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].str("title"), "Vornbar Error");
    std::string text = boxes[0].str("text");
    // `rfind` from position 0 can match only at the very start, which makes this a prefix test.
    // The line number between this prefix and the file name checked below is left open, so edits
    // to the launcher's source don't break the test.
    EXPECT_EQ(text.rfind("VORNBasic.Cfg file doesn't exist.\n"
                         "The system cannot find the file specified.\r\n\nLine=",
                         0),
              0u)
        << text;
    EXPECT_TRUE(text.ends_with(", File=Src\\Common\\VORN_Data")) << text;
}

TEST_F(StartupTest, FirstStartMakesTheDataFileFromTheBasicFileAndOpensTheConfiguration) {
    sample("Office").write(dir.path() / "VORNBasic.Cfg");
    dir.write("Config.exe", "#!/bin/sh\n");
    std::filesystem::permissions(dir.path() / "Config.exe", std::filesystem::perms::owner_all);
    EXPECT_EQ(runWinMain(), 0);  // the session ends at once: no script
    EXPECT_EQ(dir.read("VORNData.Cfg"), dir.read("VORNBasic.Cfg"));
    EXPECT_TRUE(session.messageBoxes().empty());
    // WinMain has returned, but the modules are stopped only in TearDown, so the loaded model can
    // still be read here.
    ASSERT_EQ(g_DataHeader.categoryCount, 1u);
    EXPECT_STREQ(g_DataCategories[0].name, "Office");

    // The configuration program, with the toolbar's handle, before the toolbar is shown.
    std::string handle;
    // Events come in the order they happened. The window's creation supplies the handle, and the
    // launch and the show are then collected in one list, so a single comparison checks both the
    // handle in the parameters and that the launch came first.
    std::vector<std::string> order;
    for (const vorn::host::Event& e : session.events()) {
        if (e.ev() == "window" && e.str("class") == "VORNToolWin") {
            if (e.str("op") == "create") handle = std::to_string(e.num("hwnd"));
            if (e.str("op") == "show") order.push_back("shown");
        } else if (e.ev() == "shellexecute") {
            order.push_back(e.str("file") + " " + e.str("params"));
            EXPECT_EQ(e.texts("argv").size(), 2u);
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Config.exe " + handle, "shown"}));
}

TEST_F(StartupTest, AnExistingDataFileStartsNoConfiguration) {
    sample("Office").write(dir.path() / "VORNData.Cfg");
    EXPECT_EQ(runWinMain(), 0);
    EXPECT_TRUE(session.events("shellexecute").empty());
    EXPECT_TRUE(session.messageBoxes().empty());
}

TEST_F(StartupTest, FailedReloadLeavesTheModelEmpty) {
    sample("Office").write(dir.path() / "VORNData.Cfg");
    // The same order as a real start: the data module, then the windows, then the first load with
    // 1. Later reloads in these tests pass 0.
    ASSERT_EQ(Data_Init(), 1);
    ASSERT_NE(makeToolbarWindow(), nullptr);
    ASSERT_EQ(Main_Reload(1), 1);
    ASSERT_EQ(g_DataHeader.categoryCount, 1u);

    std::string damaged = sample("Office").bytes();
    damaged[328] = 0;  // the categories magic
    dir.write("VORNData.Cfg", damaged);
    EXPECT_EQ(Main_Reload(0), 0);
    // The count and the pointers must be cleared together: a count left at 1 beside a null
    // category pointer would send the next loop over the categories through null.
    EXPECT_EQ(g_DataHeader.categoryCount, 0u);
    EXPECT_EQ(g_DataCategories, nullptr);
    EXPECT_EQ(g_DataGlobals, nullptr);
    ASSERT_EQ(session.messageBoxes().size(), 1u);

    // A missing file on reload: no message, nothing restored, the model stays empty.
    std::filesystem::remove(dir.path() / "VORNData.Cfg");
    // A first start would copy this basic file to VORNData.Cfg; a reload must not, which the
    // missing file below shows.
    sample("Basic").write(dir.path() / "VORNBasic.Cfg");
    EXPECT_EQ(Main_Reload(0), 0);
    // The count runs over the whole session, so the 1 is still the box from the damaged file.
    EXPECT_EQ(session.messageBoxes().size(), 1u);
    EXPECT_FALSE(dir.exists("VORNData.Cfg"));
    EXPECT_EQ(g_DataHeader.categoryCount, 0u);
}

TEST_F(StartupTest, ToolbarWindowReloadsOnTheFirstPrivateMessageAndIgnoresTheSecond) {
    sample("Office").write(dir.path() / "VORNData.Cfg");
    ASSERT_EQ(Data_Init(), 1);
    HWND toolbar = makeToolbarWindow();
    ASSERT_NE(toolbar, nullptr);
    ASSERT_EQ(Main_Reload(1), 1);

    sample("Games").write(dir.path() / "VORNData.Cfg");
    // The new file is already on disk, so a reload by this message would show as "Games".
    EXPECT_EQ(SendMessageA(toolbar, WM_USER + 2, 0, 0), 0);
    EXPECT_STREQ(g_DataCategories[0].name, "Office");

    // Posting only queues the message, and the reload happens inside `pump()`. The toolbar tests
    // send the same message directly instead.
    ASSERT_TRUE(PostMessageA(toolbar, WM_USER + 1, 0, 0));
    session.pump();
    ASSERT_EQ(g_DataHeader.categoryCount, 1u);
    EXPECT_STREQ(g_DataCategories[0].name, "Games");
    EXPECT_TRUE(session.messageBoxes().empty());
}

}  // namespace
