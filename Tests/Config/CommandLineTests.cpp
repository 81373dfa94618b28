// vornconfig as people and scripts use it: show and make both files, check, refuse mistakes and
// damaged files without touching anything, and open the window when started as the launcher does.
#include <filesystem>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "Harness.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Runs vornconfig as a process of its own and judges it by its exit code, its output and the files
// it leaves. The fixture gives a test a temporary directory, where the relative names on the
// command lines are found, and a sorted listing of it, which shows that a refused command left no
// stray file behind. The codes expected are 0 for success, 1 for a file that cannot be used and 2
// for a mistake in the arguments or the host setting.
class ConfigCommandLineTest : public ::testing::Test {
protected:
    TempDir dir;

    // Looks at the top level only, and a subfolder is listed by its own name, not by what it
    // holds.
    std::vector<std::string> names() const {
        std::vector<std::string> list;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            list.push_back(entry.path().filename().string());
        }
        // A directory iterator gives its entries in no set order, while the tests compare with a
        // fixed list.
        std::sort(list.begin(), list.end());
        return list;
    }
};

TEST_F(ConfigCommandLineTest, ShowThenMakeGivesBackBothFiles) {
    df::DataFile file = RichFile();
    // Taken before the tail is added, as the text made by show does not carry the bytes after the
    // last record: the remade file must equal the records alone.
    const std::string records = file.bytes();
    file.trailing = "tail";
    dir.write("VORNData.Cfg", file.bytes());
    // The 5 checks that a tool value other than 0 or 1 comes back unchanged instead of being
    // turned into a plain on.
    dir.write("VORNTool.Cfg", df::ToolFileBytes({0, 1, 5}));
    // The folder has to exist beforehand, since make reports an error for a missing one.
    fs::create_directory(dir.path() / "out");

    ProcessResult shown = RunConfig({"show", "VORNData.Cfg", "--tools", "VORNTool.Cfg"});
    ASSERT_EQ(shown.exitCode, 0) << shown.output;
    dir.write("config.txt", shown.output);
    ProcessResult made = RunConfig({"make", "config.txt", "out/VORNData.Cfg"});
    // Names its tool file, whereas the call above leaves it out and gets VORNTool.Cfg beside the
    // data file, in out.
    ProcessResult elsewhere = RunConfig({"make", "config.txt", "other.Cfg", "--tools", "t.Cfg"});

    ASSERT_EQ(made.exitCode, 0) << made.output;
    ASSERT_EQ(elsewhere.exitCode, 0) << elsewhere.output;
    EXPECT_EQ(dir.read("out/VORNData.Cfg"), records);
    EXPECT_EQ(dir.read("out/VORNTool.Cfg"), df::ToolFileBytes({0, 1, 5}));
    EXPECT_EQ(dir.read("other.Cfg"), records);
    EXPECT_EQ(dir.read("t.Cfg"), df::ToolFileBytes({0, 1, 5}));
    // Showing the remade pair must give the same text as the first pair, although the paths differ
    // and the tail is gone.
    EXPECT_EQ(RunConfig({"show", "out/VORNData.Cfg", "--tools", "out/VORNTool.Cfg"}).output,
              shown.output);
}

TEST_F(ConfigCommandLineTest, AMistakeNamesItsLineAndLeavesEveryFile) {
    dir.write("VORNData.Cfg", "old");
    // The mistake stands on the third line, after [bar] and edge, which is the number the message
    // must give.
    dir.write("bad.txt", "[bar]\nedge = left\nflags = sideways\n[tools]\ncd = on\n");
    dir.write("notools.txt", "[bar]\nedge = left\n");

    ProcessResult bad = RunConfig({"make", "bad.txt", "VORNData.Cfg"});
    // Asking for a tool file by name makes the [tools] section a requirement, and the data file
    // must not be written either when it is lacking.
    ProcessResult notools = RunConfig({"make", "notools.txt", "VORNData.Cfg", "--tools", "t.Cfg"});
    ProcessResult nofolder = RunConfig({"make", "notools.txt", "missing/VORNData.Cfg"});

    EXPECT_EQ(bad.exitCode, 1);
    // Finding the text at position 0 means the output starts with it, so file and line come before
    // anything else.
    EXPECT_EQ(bad.output.rfind("bad.txt:3: flags are none or some of", 0), 0u) << bad.output;
    EXPECT_EQ(notools.exitCode, 1);
    EXPECT_NE(notools.output.find("notools.txt has no [tools] section"), std::string::npos);
    EXPECT_EQ(nofolder.exitCode, 1);
    EXPECT_NE(nofolder.output.find("No such file or directory"), std::string::npos);
    EXPECT_EQ(dir.read("VORNData.Cfg"), "old");
    // The exact list also rules out t.Cfg and any half-written or temporary file.
    EXPECT_EQ(names(), (std::vector<std::string>{"VORNData.Cfg", "bad.txt", "notools.txt"}));
}

TEST_F(ConfigCommandLineTest, DamagedFilesAreReportedAndLeftAsTheyAre) {
    df::DataFile spoiled = RichFile();
    // Index 1 is the second category, and the message counts from one, hence "category 2".
    spoiled.categories[1].endMark = 0;
    const std::string damaged = spoiled.bytes();
    dir.write("VORNData.Cfg", damaged);

    // Both commands must refuse the file in the same way, so that show does not print the part
    // that could be read.
    for (const char* command : {"show", "check"}) {
        ProcessResult result = RunConfig({command, "VORNData.Cfg"});
        EXPECT_EQ(result.exitCode, 1) << command;
        EXPECT_NE(result.output.find("VORNData.Cfg: not a valid data file: category 2 end mark"),
                  std::string::npos)
            << result.output;
    }
    ProcessResult missing = RunConfig({"show", "nothing.Cfg"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.output.find("cannot open nothing.Cfg"), std::string::npos);
    EXPECT_EQ(dir.read("VORNData.Cfg"), damaged);
    EXPECT_EQ(names(), std::vector<std::string>{"VORNData.Cfg"});
}

TEST_F(ConfigCommandLineTest, CheckReportsWhatTheLauncherWouldMakeOfAFile) {
    df::DataFile plain;
    plain.categories = {{"Office", "/usr/share/applications/", {{"", "writer", ".desktop"}}}};
    df::DataFile odd = plain;
    // The length is given because a string built from the bare literal would end at the zero byte
    // and hold only "Off". The report writes that byte as \x00.
    odd.categories[0].name = std::string("Off\0ice", 7);
    // Folder and name make 200 + 60 = 260 bytes with an empty suffix, one more than the 259 the
    // launcher takes.
    odd.globals = {{std::string(200, 'p'), std::string(60, 'n'), ""}};
    odd.header.barArea.width = 1.5f;
    odd.trailing = "xyz";
    struct Case {
        const char* what;
        df::DataFile file;
        std::string tools;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"plain",
         plain,
         df::ToolFileBytes({1, 0, 1}),
         {"VORNData.Cfg: a valid data file: 1 categories, 1 application buttons, 0 global buttons",
          "VORNTool.Cfg: cd on, history off, phone on"}},
        {"odd",
         odd,
         df::ToolFileBytes({0, 1}),
         {"VORNData.Cfg: note: the 3 bytes after the last record are ignored",
          "VORNData.Cfg: warning: the bar's width is 1.5, not a fraction from 0 to 1",
          "VORNData.Cfg: warning: category 1 name \"Off\\x00ice\" holds a zero byte",
          "VORNData.Cfg: warning: global button 1: its launch path has 260 bytes, more than the "
          "launcher's 259",
          "VORNTool.Cfg: warning: the tool file holds 8 bytes; phoneTool missing"}},
    };
    for (const Case& c : cases) {
        dir.write("VORNData.Cfg", c.file.bytes());
        dir.write("VORNTool.Cfg", c.tools);
        ProcessResult result = RunConfig({"check", "VORNData.Cfg", "--tools", "VORNTool.Cfg"});
        // Warnings and notes do not change the exit code: an odd file that can still be read
        // counts as valid.
        EXPECT_EQ(result.exitCode, 0) << c.what << ": " << result.output;
        // Each expected line is looked for by itself, so their order and further output do not
        // matter.
        for (const std::string& line : c.lines) {
            EXPECT_NE(result.output.find(line), std::string::npos)
                << c.what << " lacks: " << line << "\n"
                << result.output;
        }
    }
}

TEST_F(ConfigCommandLineTest, UsageMistakes) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string output;
    };
    // A number is taken as a window handle only when it stands alone and is decimal, so "12345
    // extra" and "0x10" are mistakes. The files named here do not exist, yet the code is 2 and not
    // 1: the arguments are judged before a file is opened.
    const std::vector<Case> cases = {
        {{"help"}, 0, "usage: vornconfig show DATAFILE"},
        {{"--help"}, 0, "vornconfig --help | --version"},
        {{"--version"}, 0, "vornconfig " VORN_VERSION "\n"},
        {{"--version", "extra"}, 2, "usage:"},
        {{"--frobnicate"}, 2, "usage:"},
        {{"show"}, 2, "usage:"},
        {{"frobnicate"}, 2, "usage:"},
        {{"12345", "extra"}, 2, "usage:"},
        {{"0x10"}, 2, "usage:"},
        {{"show", "a.Cfg", "--output", "x"}, 2, "usage:"},
        {{"show", "a.Cfg", "--tools"}, 2, "usage:"},
        {{"make", "a.txt"}, 2, "usage:"},
        {{"import", "extra"}, 2, "usage:"},
        {{"reload", "toolbar"}, 2, "not a window handle in decimal: toolbar"},
    };
    for (const Case& c : cases) {
        ProcessResult result = RunConfig(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << result.output;
    }
    // Neither the help nor a refused command may create anything.
    EXPECT_TRUE(names().empty());
}

// No arguments, or a window handle alone, open the window on the host the platform settings
// name; here the headless one, whose session ends at once without a script.
TEST_F(ConfigCommandLineTest, NoArgumentsOrAHandleAloneOpenTheWindow) {
    const std::string transcript = (dir.path() / "transcript.jsonl").string();
    // The handle -7 must be read as a negative number and not as an unknown option, which would
    // end with code 2.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{}, {"12345"}, {"-7"}}) {
        ProcessResult result =
            RunConfig(args, {{"VORN_HOST", "headless"}, {"VORN_TRANSCRIPT", transcript}});
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::string text = dir.read("transcript.jsonl");
        EXPECT_NE(text.find("{\"ev\":\"window\",\"op\":\"show\",\"class\":\"#32770\","
                            "\"name\":\"Vornbar Configuration\""),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("{\"ev\":\"exit\",\"code\":0}"), std::string::npos) << text;
    }
    // The transcript is the only file, so opening and ending the window wrote no data or tool
    // file.
    EXPECT_EQ(names(), std::vector<std::string>{"transcript.jsonl"}) << "nothing saved";

    // An unknown host is refused with the code of a usage mistake, and the message repeats the
    // setting so that the user can find it.
    ProcessResult wrongHost = RunConfig({}, {{"VORN_HOST", "teletype"}});
    EXPECT_EQ(wrongHost.exitCode, 2);
    EXPECT_NE(wrongHost.output.find("VORN_HOST=teletype"), std::string::npos) << wrongHost.output;
}

// The launcher starts "Config.exe <hwnd>" in its run directory.
TEST(ConfigExe, StandsInTheRunDirectory) {
    TempDir dir;
    const std::string transcript = (dir.path() / "transcript.jsonl").string();
    ProcessResult result = runProcess({std::string(VORN_BINARY_DIR) + "/run/Config.exe", "4242"},
                                      {{"VORN_HOST", "headless"}, {"VORN_TRANSCRIPT", transcript}});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_NE(dir.read("transcript.jsonl").find("\"name\":\"Vornbar Configuration\""),
              std::string::npos);
}

}  // namespace
}  // namespace vorn::test
