// The launcher as a process on the headless host: its transcript, its exit code, the single
// instance across processes.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Bookmarks.h"
#include "DataFileWriter.h"
#include "Harness.h"
#include "Platform/Shell/DesktopEntry.h"
#include "Platform/Win32.h"
#include "Process.h"
#include "ShellTestDesktop.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;

// Runs the built launcher as a child process in a scratch directory and judges it from outside, by
// its exit code, its output, its transcript and the files it leaves. A test first writes the data
// files, entries and media it needs, then starts the launcher. launch() covers the common blocking
// run; tests that need other settings or a launcher still alive call the process helpers
// themselves. Transcript lines are matched as raw text, so key order and JSON escapes count in the
// expectations.
class LauncherProcessTest : public vorn::test::HeadlessTest {
protected:
    // The splash screen's files are there, as in the folder the build runs the launcher in.
    void SetUp() override { vorn::test::writeSplashMedia(dir.path()); }

    // Runs vornbar headless in the test's directory with the given script.
    vorn::test::ProcessResult launch(const std::string& script = "") {
        // Written anew for every run, so a second launch() in the same test does not repeat the
        // first one's script.
        dir.write("script.txt", script);
        // Returns only when the launcher has ended, so a transcript read afterwards is complete.
        return vorn::test::runProcess(
            {VORNBAR_EXE}, {{"VORN_HOST", "headless"},
                            {"VORN_SCRIPT", (dir.path() / "script.txt").string()},
                            {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});
    }

    std::vector<std::string> transcript() const {
        return vorn::test::transcriptLines(dir.path() / "transcript.jsonl");
    }

    // The header keeps its defaults, which dock the bar at the right edge; the reload test relies
    // on that when it looks for a move to the left.
    static DataFile sample() {
        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
        file.categories[0].buttons.push_back({.name = "xterm"});
        return file;
    }
};

// The start stops at the data module's box, which the journal sees too, and the exit code tells
// of the failure. Before it, the splash screen has said that its bitmap is missing; it goes on.
TEST_F(LauncherProcessTest, EmptyDirectoryShowsTheSplashsBoxAndTheDataBoxAndExitsWithOne) {
    // Undoes SetUp, which has already written the splash files.
    std::filesystem::remove_all(dir.path() / "Media");
    auto result = launch();
    EXPECT_EQ(result.exitCode, 1) << result.output;
    EXPECT_NE(result.output.find("vornbar: Vornbar Error: VORNBasic.Cfg file doesn't exist. The "
                                 "system cannot find the file specified. Line="),
              std::string::npos)
        << result.output;

    std::vector<std::string> lines = transcript();
    ASSERT_GE(lines.size(), 3u);
    // rfind with position 0 can match only at the start of the line, so this is a prefix test; the
    // rest of the line is left open.
    EXPECT_EQ(lines.front().rfind("{\"ev\":\"start\",\"host\":\"headless\"", 0), 0u);
    int boxes = 0;
    int splashBoxes = 0;
    for (const std::string& line : lines) {
        // This narrower prefix has to be tried first: the splash's line also begins as the general
        // message box line does, and in the other order it would be counted as the data box.
        if (line.rfind(
                "{\"ev\":\"messagebox\",\"title\":\"Vornbar Error\",\"text\":\"Unable To Get "
                "Splash Bitmap\\n",
                0) == 0) {
            EXPECT_EQ(boxes, 0) << "the splash's box comes first";
            ++splashBoxes;
            // Four backslashes in the source are two in the transcript, JSON's escape for the
            // single one in the path.
            EXPECT_NE(line.find(", File=Src\\\\Main\\\\VORN_Splash\""), std::string::npos) << line;
        } else if (line.rfind("{\"ev\":\"messagebox\",", 0) == 0) {
            ++boxes;
            // The match stops at Line= so that the number after it may change; the file name
            // behind the number is checked on its own.
            EXPECT_EQ(line.rfind("{\"ev\":\"messagebox\",\"title\":\"Vornbar Error\","
                                 "\"text\":\"VORNBasic.Cfg file doesn't exist.\\n"
                                 "The system cannot find the file specified.\\r\\n\\n"
                                 "Line=",
                                 0),
                      0u)
                << line;
            EXPECT_NE(line.find(", File=Src\\\\Common\\\\VORN_Data\",\"style\":48}"),
                      std::string::npos)
                << line;
        }
    }
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(splashBoxes, 1);
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":1}");
    EXPECT_FALSE(dir.exists("VORNData.Cfg"));
}

// The command line is answered before anything starts: no host, no transcript, no files.
TEST_F(LauncherProcessTest, HelpVersionAndAnythingElseOnTheCommandLine) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* output;
    };
    // The output is a fragment looked for anywhere in what was printed. The last row shows that
    // two options, each good alone, are refused together.
    const Case cases[] = {
        {{"--help"}, 0, "usage: vornbar [--help | --version]"},
        {{"--version"}, 0, "vornbar " VORN_VERSION "\n"},
        {{"--frobnicate"}, 2, "vornbar: unknown argument: --frobnicate\nusage: vornbar"},
        {{"file.txt"}, 2, "usage: vornbar"},
        {{"--version", "--help"}, 2, "usage: vornbar"},
    };
    // Gives a launcher that went on to start something to copy; without the basic file, the
    // absence of VORNData.Cfg below would prove nothing.
    sample().write(dir.path() / "VORNBasic.Cfg");
    for (const Case& c : cases) {
        std::vector<std::string> argv = {VORNBAR_EXE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        SCOPED_TRACE(argv.back());
        auto result = vorn::test::runProcess(
            argv, {{"VORN_HOST", "headless"},
                   {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
        EXPECT_FALSE(dir.exists("transcript.jsonl"));
        EXPECT_FALSE(dir.exists("VORNData.Cfg"));
    }
}

TEST_F(LauncherProcessTest, SecondCopyExitsAtOnceWithoutAnyEffect) {
    // FALSE leaves the mutex unowned, and that is enough, because the second copy goes by the
    // name's existence. The handle has to stay open across the launch.
    HANDLE running = CreateMutexA(nullptr, FALSE, "Vornbar_Mutex");  // as the first copy holds it
    ASSERT_NE(running, nullptr);
    sample().write(dir.path() / "VORNBasic.Cfg");

    auto result = launch("wait 5000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    // The whole transcript is compared, so a window, appbar or box recorded between these two
    // lines fails the test.
    EXPECT_EQ(transcript(),
              (std::vector<std::string>{
                  "{\"ev\":\"start\",\"host\":\"headless\",\"width\":1024,\"height\":768}",
                  "{\"ev\":\"exit\",\"code\":0}"}));
    EXPECT_FALSE(dir.exists("VORNData.Cfg"));

    // A named mutex goes away with its last handle, so the next launch finds no first copy and
    // makes the normal start.
    CloseHandle(running);
    result = launch();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(dir.exists("VORNData.Cfg")) << "once the first copy is gone, a new one starts";
}

TEST_F(LauncherProcessTest, FirstStartCopiesTheBasicFileAndRunsUntilTheSessionEnds) {
    sample().write(dir.path() / "VORNBasic.Cfg");
    // The launch of Config.exe is among the things checked, so a program must stand under that
    // name in the folder before the start.
    std::filesystem::create_symlink(VORNCONFIG_EXE, dir.path() / "Config.exe");
    auto result = launch("screen 800 600\ntaskbar bottom 28\nwait 2000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(dir.read("VORNData.Cfg"), dir.read("VORNBasic.Cfg"));
    std::vector<std::string> lines = transcript();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(),
              "{\"ev\":\"start\",\"host\":\"headless\",\"width\":800,\"height\":600}");
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
    // The sample's bar: 0.125 of the screen at the right edge, above the taskbar.
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
    };
    // Worked out from the script: 0.125 of 800 is 100, so the left side is 800 - 100 = 700, and
    // the 28 pixels of taskbar leave 600 - 28 = 572 at the bottom. Edge 2 is ABE_RIGHT.
    EXPECT_TRUE(
        has("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":2,\"rect\":[700,0,800,572]}"));
    EXPECT_TRUE(has("{\"ev\":\"window\",\"op\":\"show\",\"class\":\"VORNToolWin\""));
    EXPECT_FALSE(has("messagebox"));
    // The configuration program, to set up the fresh copy, with the toolbar's handle.
    std::string handle = vorn::test::createdHandle(lines);
    ASSERT_FALSE(handle.empty());
    // The match ends at the opening bracket of argv: its words are left open, but its presence
    // tells that the program was started, as a refused launch is recorded without it.
    EXPECT_TRUE(has("{\"ev\":\"shellexecute\",\"file\":\"Config.exe\",\"params\":\"" + handle +
                    "\",\"argv\":["));
    // It starts in the launcher's folder, beside the files it edits.
    EXPECT_TRUE(
        has("\"folder\":" + vorn::host::jsonQuote(dir.path().string()) + ",\"startup\":[]}"));
}

TEST_F(LauncherProcessTest, ReloadPostedByAnotherProcessMovesTheToolbar) {
    sample().write(dir.path() / "VORNData.Cfg");
    // waitpost holds the launcher until a message arrives from outside, and the short wait after
    // it leaves time for the reload before the script ends. launch() would not do here, as it
    // blocks until the process is over.
    dir.write("script.txt", "screen 1024 768\nwaitpost 20000\nwait 10\n");
    vorn::test::ChildProcess launcher = vorn::test::startProcess(
        {VORNBAR_EXE}, {{"VORN_HOST", "headless"},
                        {"VORN_SCRIPT", (dir.path() / "script.txt").string()},
                        {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});

    // The toolbar's handle, in decimal, from its creation in the transcript.
    std::string hwnd;
    // Polls up to 2000 times with 10 ms between, about 20 seconds.
    for (int tries = 0; tries < 2000 && hwnd.empty(); ++tries) {
        hwnd = vorn::test::createdHandle(transcript());
        usleep(10000);
    }
    ASSERT_FALSE(hwnd.empty()) << "no toolbar in the transcript";
    std::string shown;
    // The toolbar is created before it is shown, so having its handle does not mean it is up; the
    // message is held back until a show is recorded.
    for (int tries = 0; tries < 2000 && shown.empty(); ++tries) {
        for (const std::string& line : transcript()) {
            if (line.find("\"op\":\"show\"") != std::string::npos) shown = line;
        }
        usleep(10000);
    }
    ASSERT_FALSE(shown.empty()) << "the toolbar never came up";

    DataFile left = sample();
    left.header.barFlags = vorn::datafile::kEdgeLeft;
    // The changed file must be on disk before the message goes out, since the reload reads it from
    // there.
    left.write(dir.path() / "VORNData.Cfg");
    // 0x401 is WM_USER + 1, in the range Windows leaves to a window class's own messages. Exit
    // code 0 tells that the post was accepted.
    auto posted = vorn::test::runProcess({VORNPOST_EXE, hwnd, "0x401"});
    EXPECT_EQ(posted.exitCode, 0) << posted.output;
    auto refused = vorn::test::runProcess({VORNPOST_EXE, hwnd, "0x10"});
    EXPECT_EQ(refused.exitCode, 1) << "WM_CLOSE is not taken from outside";

    auto result = vorn::test::waitProcess(launcher);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> lines = transcript();
    bool leftAfterPost = false;
    for (const std::string& line : lines) {
        // Edge 0 is ABE_LEFT. The sample starts at the right edge, so such a line can come only
        // from the reload. Comparing find() with 0 ties the match to the line's start.
        leftAfterPost = leftAfterPost ||
                        line.find("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":0,") == 0;
    }
    EXPECT_TRUE(leftAfterPost) << "the reload docked the toolbar at the left edge";
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
}

TEST_F(LauncherProcessTest, ClickingACategoryAndAnApplicationLaunchesItAfterTheSounds) {
    vorn::test::ShellDesktop desktop(dir.path() / "desktop");
    // SetUp has already put splash files into Media, and copying onto an existing file is an error
    // without overwrite_existing. The build's folder brings the sounds that are checked below.
    std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                          dir.path() / "Media",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::string program = desktop.program(dir.path() / "bin" / "viewer");
    std::filesystem::path apps = dir.path() / "apps";
    for (const char* name : {"notes", "viewer"}) {
        desktop.write(apps / (std::string(name) + ".desktop"),
                      "[Desktop Entry]\nType=Application\nName=" + std::string(name) +
                          "\nExec=" + program + " %f\n");
    }
    DataFile file;
    file.categories.push_back(Category{.name = "Office", .folder = apps.string() + "/"});
    file.categories[0].buttons = {{.name = "notes", .suffix = ".desktop"}};
    file.categories.push_back(Category{.name = "Graphics", .folder = apps.string() + "/"});
    file.categories[1].buttons = {{.name = "viewer", .suffix = ".desktop"}};
    file.write(dir.path() / "VORNData.Cfg");

    // Box 0 holds the categories (button ids 0x000...), box 1 the applications (0x100...).
    auto result = launch(
        "screen 1024 768\nwait 1000\nclickwin BttnBoxWin0 0x001\nwait 1000\n"
        "clickwin BttnBoxWin1 0x100\nwait 1000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> effects;
    // Script errors are collected too, so a step that could not be carried out adds a line and
    // breaks the count of four.
    for (const std::string& line : transcript()) {
        if (line.find("\"ev\":\"sound\"") != std::string::npos ||
            line.find("\"ev\":\"shellexecute\"") != std::string::npos ||
            line.find("\"ev\":\"script-error\"") != std::string::npos) {
            effects.push_back(line);
        }
    }
    ASSERT_EQ(effects.size(), 4u) << ::testing::PrintToString(effects);
    // The splash screen's start-up sound comes first, over which neither the tool box's first
    // tool nor the first category is heard; the click's category sound comes a second later.
    EXPECT_NE(effects[0].find("Media/Sounds/Startup.wav"), std::string::npos) << effects[0];
    EXPECT_NE(effects[1].find("Media/Sounds/Category.wav"), std::string::npos) << effects[1];
    EXPECT_NE(effects[2].find("Media/Sounds/Application.wav"), std::string::npos) << effects[2];
    // viewer.desktop belongs to the second category, so finding it shows that click 0x001 had
    // refilled box 1 before 0x100 pressed its first button. Otherwise this would be notes.desktop,
    // which runs the same program.
    EXPECT_NE(
        effects[3].find("\"file\":" + vorn::host::jsonQuote((apps / "viewer.desktop").string())),
        std::string::npos)
        << effects[3];
    EXPECT_NE(effects[3].find("\"argv\":[" + vorn::host::jsonQuote(program)), std::string::npos)
        << effects[3];
}

// The launcher takes its code page from the locale: a UTF-8 locale reads the data file's texts as
// UTF-8 (and an older file's as Windows-1252), the C locale as Windows-1252; either way the
// folder "Café" on disk and the entry "图形" in it open.
TEST_F(LauncherProcessTest, TheLocalesCodePageOpensTheFolderOnDisk) {
    vorn::test::ShellDesktop desktop(dir.path() / "desktop");
    std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                          dir.path() / "Media",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    std::string program = desktop.program(dir.path() / "bin" / "viewer");
    std::filesystem::path folder = dir.path() / "Caf\xC3\xA9";
    std::string picture = "\xE5\x9B\xBE\xE5\xBD\xA2";
    desktop.write(folder / (picture + ".desktop"), "[Desktop Entry]\nType=Application\nName=" +
                                                       picture + "\nExec=" + program + "\n");
    desktop.write(folder / "B\xC3\xBCro.desktop",
                  "[Desktop Entry]\nType=Application\nName=B\xC3\xBCro\nExec=" + program + "\n");
    struct Case {
        const char* locale;
        std::string cafe;  // as the data file spells it
        std::string name;
    };
    // A lone E9 and an FC are not valid UTF-8, so the second row's texts can be told from UTF-8
    // ones even under a UTF-8 locale; in Windows-1252 they are é and ü. The picture's name has no
    // Windows-1252 form, so it occurs only in the first row.
    const Case cases[] = {{"C.UTF-8", "Caf\xC3\xA9", picture},
                          {"C.UTF-8", "Caf\xE9", "B\xFCro"},  // an older file
                          {"C", "Caf\xE9", "B\xFCro"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.name);
        DataFile file;
        file.categories.push_back(Category{.name = c.cafe, .folder = c.cafe + "/"});
        file.categories[0].buttons = {{.name = c.name, .suffix = ".desktop"}};
        file.write(dir.path() / "VORNData.Cfg");
        // No category is clicked: the file has just one, and its button stands in box 1 from the
        // start.
        dir.write("script.txt", "wait 1000\nclickwin BttnBoxWin1 0x100\nwait 1000\n");
        // launch() has no place for LC_ALL, which overrides LANG and the other LC_ variables the
        // test may have inherited.
        auto result = vorn::test::runProcess(
            {VORNBAR_EXE}, {{"LC_ALL", c.locale},
                            {"VORN_HOST", "headless"},
                            {"VORN_SCRIPT", (dir.path() / "script.txt").string()},
                            {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::vector<std::string> launches;
        for (const std::string& line : transcript()) {
            if (line.find("\"ev\":\"shellexecute\"") != std::string::npos) launches.push_back(line);
            EXPECT_EQ(line.find("\"ev\":\"messagebox\""), std::string::npos) << line;
        }
        ASSERT_EQ(launches.size(), 1u);
        // The closing bracket is part of the match: this Exec has no %f, so the program gets no
        // arguments.
        EXPECT_NE(launches[0].find("\"argv\":[" + vorn::host::jsonQuote(program) + "]"),
                  std::string::npos)
            << launches[0];
    }
}

// What the desktop would refuse to start fails headless too, with the desktop's error and the
// shell's box, and nothing is said to have started.
TEST_F(LauncherProcessTest, ALaunchTheDesktopWouldRefuseFailsHeadlessToo) {
    vorn::test::ShellDesktop desktop(dir.path() / "desktop");
    std::string program = desktop.program(dir.path() / "bin" / "viewer");
    std::filesystem::path apps = dir.path() / "apps";
    // The program exists and could run; only the working folder named by Path is missing, as it is
    // never created.
    desktop.write(apps / "pathless.desktop",
                  "[Desktop Entry]\nType=Application\nName=Pathless\nExec=" + program +
                      "\nPath=" + (dir.path() / "gone").string() + "\n");
    // The file itself exists and gets its execute bit below, so what is left to fail is the
    // interpreter on its #! line, which shows only when the system tries to execute it.
    std::string orphan = desktop.write(apps / "orphan", "#!/no/such/interpreter\n");
    chmod(orphan.c_str(), 0755);
    DataFile file;
    file.categories.push_back(Category{.name = "Office", .folder = apps.string() + "/"});
    // The order fixes the ids: pathless is 0x100 and orphan 0x101. Without a suffix, orphan is
    // started directly and not through an entry.
    file.categories[0].buttons = {{.name = "pathless", .suffix = ".desktop"}, {.name = "orphan"}};
    file.write(dir.path() / "VORNData.Cfg");

    // Each refused launch opens a box, and Return closes it before the script goes on.
    auto result =
        launch("clickwin BttnBoxWin1 0x100\nkey Return\nclickwin BttnBoxWin1 0x101\nkey Return\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> launches;
    std::vector<std::string> boxes;
    for (const std::string& line : transcript()) {
        if (line.find("\"ev\":\"shellexecute\"") != std::string::npos) launches.push_back(line);
        if (line.find("\"ev\":\"messagebox\"") != std::string::npos) boxes.push_back(line);
    }
    ASSERT_EQ(launches.size(), 2u) << ::testing::PrintToString(launches);
    // These are the shell's own codes: 3 is SE_ERR_PNF, path not found, for the missing folder,
    // and 2 is SE_ERR_FNF, file not found, for the missing interpreter.
    EXPECT_NE(launches[0].find("\"result\":3}"), std::string::npos) << launches[0];
    EXPECT_NE(launches[1].find("\"result\":2}"), std::string::npos) << launches[1];
    for (const std::string& line : launches) {
        EXPECT_EQ(line.find("\"argv\""), std::string::npos) << line;
    }
    ASSERT_EQ(boxes.size(), 2u) << ::testing::PrintToString(boxes);
    EXPECT_NE(boxes[0].find((dir.path() / "gone").string()), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[1].find("/no/such/interpreter"), std::string::npos) << boxes[1];
}

TEST_F(LauncherProcessTest, ExitThroughTheShutdownDialogRemovesTheAppbarThenTheWindow) {
    std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                          dir.path() / "Media",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    sample().write(dir.path() / "VORNData.Cfg");
    // Box 3 is the configuration box; its third button (0x302) opens the dialog.
    auto result = launch(
        "wait 500\nclickwin BttnBoxWin3 0x302\nclickwin \"Vornbar Shutdown\" 1015\n"
        "clickwin \"Vornbar Shutdown\" 6\nwait 60000\nwait 60000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> effects;
    for (const std::string& line : transcript()) {
        auto has = [&](const char* text) { return line.find(text) != std::string::npos; };
        // exitwindows and script-error are watched for so that they break the count below: leaving
        // the launcher must not end the session, and each click must find its target.
        if (has("\"ev\":\"dialog\"") || has("Shutdown.wav") || has("ABM_REMOVE") ||
            has("\"ev\":\"exitwindows\"") || has("\"ev\":\"exit\"") ||
            has("\"ev\":\"script-error\"") || (has("\"op\":\"destroy\"") && has("VORNToolWin"))) {
            effects.push_back(line);
        }
    }
    // Six, in this order: dialog opened, sound, dialog result, appbar removed, toolbar destroyed,
    // exit.
    ASSERT_EQ(effects.size(), 6u) << ::testing::PrintToString(effects);
    EXPECT_NE(effects[0].find("\"op\":\"open\",\"id\":136"), std::string::npos) << effects[0];
    EXPECT_NE(effects[1].find("Media/Sounds/Shutdown.wav"), std::string::npos) << effects[1];
    EXPECT_NE(effects[2].find("\"result\":1"), std::string::npos) << effects[2];
    // ABM_REMOVE names the appbar by its window handle, so it has to be sent while the window
    // still exists.
    EXPECT_NE(effects[3].find("ABM_REMOVE"), std::string::npos) << effects[3];
    EXPECT_NE(effects[4].find("VORNToolWin"), std::string::npos) << effects[4];
    EXPECT_EQ(effects[5], "{\"ev\":\"exit\",\"code\":0}");
}

// Needs no fixture, since nothing is started: the entry the build made is compared with the
// build's own paths. Its Path matters because the launcher looks for its data file and media in
// the folder it runs in, hence the last two checks.
TEST(LauncherDesktopEntryTest, StartsTheLauncherInItsRunDirectory) {
    std::string runDir = std::string(VORN_BINARY_DIR) + "/run";
    auto entry = vorn::shell::loadDesktopEntry(runDir + "/vornbar.desktop");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->type, "Application");
    EXPECT_EQ(entry->path, runDir);
    auto argv = vorn::shell::splitExec(entry->exec);
    ASSERT_TRUE(argv.has_value());
    EXPECT_EQ(*argv, (std::vector<std::string>{VORNBAR_EXE}));
    EXPECT_TRUE(std::filesystem::exists(runDir + "/VORNBasic.Cfg"));
    EXPECT_TRUE(std::filesystem::exists(runDir + "/Media/Startup.wav.lnk"));
}

TEST_F(LauncherProcessTest, BrokenScriptStopsBeforeTheStart) {
    // wait takes a number, so this step fails in parsing. The absent transcript shows that the
    // script is read before the host begins to record.
    auto result = launch("wait soon\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("line 1: not a number: soon"), std::string::npos) << result.output;
    EXPECT_FALSE(dir.exists("transcript.jsonl"));
}

// The desktop's record of a document, written as another program writes it, shows in the
// document history, and pressing it opens the document with the default application for its
// type through the Recent folder's shortcut.
TEST_F(LauncherProcessTest, ARecentDocumentOfTheDesktopOpensFromTheHistory) {
    vorn::test::ShellDesktop desktop(dir.path() / "desktop");
    std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                          dir.path() / "Media",
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The line has the form weight:type:pattern, so files ending in .vnote get the type
    // text/x-vornnote.
    desktop.globs("50:text/x-vornnote:*.vnote\n");
    std::string viewer = desktop.program(dir.path() / "bin" / "viewer");
    // The same type in MimeType ties the document to this viewer, and %f is where the document's
    // path goes in.
    desktop.write(desktop.share() / "applications/viewer.desktop",
                  "[Desktop Entry]\nType=Application\nName=Viewer\nExec=" + viewer +
                      " %f\nMimeType=text/x-vornnote;\n");
    std::string notes = desktop.write(dir.path() / "docs" / "notes.vnote", "milk\n");
    // The record must be in place before the launcher starts; a failed write stops the test here
    // instead of showing up later as an empty history.
    ASSERT_TRUE(vorn::test::writeBookmarks(
        std::string(std::getenv("XDG_DATA_HOME")) + "/recently-used.xbel",
        {{.uri = vorn::test::fileUri(notes), .visited = 1000000000}}));
    sample().write(dir.path() / "VORNData.Cfg");

    // Box 4 is the tool box's content box, which the history fills (button ids 0x400...).
    auto result = launch("screen 1024 768\nwait 1000\nclickwin BttnBoxWin4 0x400\nwait 1000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> launches;
    for (const std::string& line : transcript()) {
        if (line.find("\"ev\":\"shellexecute\"") != std::string::npos) launches.push_back(line);
    }
    ASSERT_EQ(launches.size(), 1u) << ::testing::PrintToString(transcript());
    // The launcher opens the shortcut in its Recent folder, while argv holds the real path that
    // the shortcut leads to.
    EXPECT_NE(launches[0].find("Recent\\\\notes.vnote.lnk\""), std::string::npos) << launches[0];
    EXPECT_NE(launches[0].find("\"argv\":[" + vorn::host::jsonQuote(viewer) + "," +
                               vorn::host::jsonQuote(notes) + "]"),
              std::string::npos)
        << launches[0];
}

}  // namespace
