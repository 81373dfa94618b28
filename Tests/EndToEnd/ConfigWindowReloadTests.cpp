// The configuration window and the launcher together, as the launcher starts it: "Config.exe
// <toolbar handle>" in the launcher's folder. What the window saves, the running launcher
// reloads: the bar moves to the new edge and its buttons open the new paths.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Platform/Host/Event.h"
#include "Process.h"
#include "ShellTestDesktop.h"
#include "SplashMedia.h"
#include "Transcript.h"

namespace vorn::test {
namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;

class ConfigWindowReloadTest : public HeadlessTest {
protected:
    void SetUp() override { vorn::test::writeSplashMedia(dir.path()); }

    std::vector<std::string> transcript(const std::string& name) const {
        return transcriptLines(dir.path() / name);
    }

    std::vector<std::pair<std::string, std::string>> headless(const std::string& name) const {
        return {{"VORN_HOST", "headless"},
                {"VORN_SCRIPT", (dir.path() / (name + ".txt")).string()},
                {"VORN_TRANSCRIPT", (dir.path() / (name + ".jsonl")).string()}};
    }

    // The toolbar's handle, in decimal, once the launcher has shown it; "" when it never does.
    std::string toolbarHandle() const {
        for (int tries = 0; tries < 2000; ++tries) {
            std::vector<std::string> lines = transcript("launcher.jsonl");
            std::string handle = createdHandle(lines);
            bool shown = false;
            for (const std::string& line : lines) {
                shown = shown || (line.find("\"class\":\"VORNToolWin\"") != std::string::npos &&
                                  line.find("\"op\":\"show\"") != std::string::npos);
            }
            if (!handle.empty() && shown) return handle;
            usleep(10000);
        }
        return "";
    }
};

TEST_F(ConfigWindowReloadTest, TheLauncherReloadsWhatTheWindowSaves) {
    ShellDesktop desktop(dir.path() / "desktop");
    std::filesystem::path bin = dir.path() / "bin";
    desktop.program(bin / "oldtool");
    std::string newTool = desktop.program(bin / "newtool");
    DataFile file;
    file.header.barFlags = vorn::datafile::kOnTop | vorn::datafile::kEdgeRight;
    file.categories.push_back(Category{.name = "Office", .folder = bin.string() + "/"});
    file.categories[0].buttons.push_back({.name = "oldtool"});
    file.write(dir.path() / "VORNData.Cfg");

    // The launcher waits for the reload, then opens its first application button.
    dir.write("launcher.txt",
              "screen 1024 768\nwaitpost 30000\nwait 500\nclickwin BttnBoxWin1 0x100\nwait 500\n");
    ChildProcess launcher = startProcess({VORNBAR_EXE}, headless("launcher"));
    std::string handle = toolbarHandle();
    ASSERT_FALSE(handle.empty()) << "the toolbar never came up";

    // In the window: the category renamed, its button opening another program, the bar to the
    // left edge; saved, closed.
    const std::string window = "clickwin \"Vornbar Configuration\" ";
    dir.write("config.txt", window + "1002\ntype Work\nkey Return\n" + window +
                                "1012\ntype newtool\nkey Return\n" + window + "1031\n" + window +
                                "1061\n" + window + "2\n");
    ProcessResult config = runProcess({VORNCONFIG_EXE, handle}, headless("config"));
    EXPECT_EQ(config.exitCode, 0) << config.output;
    ProcessResult result = waitProcess(launcher);
    EXPECT_EQ(result.exitCode, 0) << result.output;

    std::vector<std::string> configLines = transcript("config.jsonl");
    EXPECT_TRUE(std::none_of(configLines.begin(), configLines.end(), [](const std::string& line) {
        return line.find("\"ev\":\"messagebox\"") != std::string::npos ||
               line.find("\"ev\":\"script-error\"") != std::string::npos;
    })) << ::testing::PrintToString(configLines);

    // Before the reload the bar stands at the right edge; after it, at the left, and its button
    // opens the new program.
    std::vector<std::string> lines = transcript("launcher.jsonl");
    auto find = [&](const std::string& start, std::size_t from) {
        for (std::size_t i = from; i < lines.size(); ++i) {
            if (lines[i].rfind(start, 0) == 0) return i;
        }
        return lines.size();
    };
    std::size_t right = find("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":2,", 0);
    ASSERT_LT(right, lines.size()) << ::testing::PrintToString(lines);
    std::size_t left = find("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":0,", right);
    ASSERT_LT(left, lines.size()) << ::testing::PrintToString(lines);
    std::size_t moved = find("{\"ev\":\"window\",\"op\":\"move\",\"class\":\"VORNToolWin\"", left);
    ASSERT_LT(moved, lines.size());
    EXPECT_NE(lines[moved].find("\"rect\":[0,0,"), std::string::npos) << lines[moved];
    std::size_t launched = find("{\"ev\":\"shellexecute\",", left);
    ASSERT_LT(launched, lines.size()) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[launched].find("\"file\":" + vorn::host::jsonQuote(newTool)), std::string::npos)
        << lines[launched];
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");

    // The saved file holds the renamed category.
    DataFile expected = file;
    expected.header.barFlags = vorn::datafile::kOnTop | vorn::datafile::kEdgeLeft;
    expected.categories[0].name = "Work";
    expected.categories[0].buttons[0].name = "newtool";
    std::string saved = dir.read("VORNData.Cfg");
    ASSERT_GT(saved.size(), 340u);
    EXPECT_EQ(saved.substr(4, 4), expected.bytes().substr(4, 4)) << "the bar's flags";
    EXPECT_EQ(saved.substr(340), expected.bytes().substr(340)) << "the categories and buttons";
}

// Started from its menu entry the window has no handle: it finds the running launcher by its
// toolbar's class and asks it to reload.
TEST_F(ConfigWindowReloadTest, AWindowStartedFromTheMenuAsksTheRunningLauncher) {
    DataFile file;
    file.header.barFlags = vorn::datafile::kOnTop | vorn::datafile::kEdgeRight;
    file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
    file.write(dir.path() / "VORNData.Cfg");
    dir.write("launcher.txt", "screen 1024 768\nwaitpost 30000\nwait 500\n");
    ChildProcess launcher = startProcess({VORNBAR_EXE}, headless("launcher"));
    ASSERT_FALSE(toolbarHandle().empty()) << "the toolbar never came up";

    // The bar to the left edge, saved, closed.
    const std::string window = "clickwin \"Vornbar Configuration\" ";
    dir.write("config.txt", window + "1031\n" + window + "1061\n" + window + "2\n");
    ProcessResult config = runProcess({VORNCONFIG_EXE}, headless("config"));
    EXPECT_EQ(config.exitCode, 0) << config.output;
    ProcessResult result = waitProcess(launcher);
    EXPECT_EQ(result.exitCode, 0) << result.output;

    std::vector<std::string> configLines = transcript("config.jsonl");
    EXPECT_TRUE(std::none_of(configLines.begin(), configLines.end(), [](const std::string& line) {
        return line.find("\"ev\":\"messagebox\"") != std::string::npos;
    })) << ::testing::PrintToString(configLines);
    std::vector<std::string> lines = transcript("launcher.jsonl");
    auto right = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.rfind("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":2,", 0) == 0;
    });
    ASSERT_NE(right, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_TRUE(std::any_of(
        right, lines.end(),
        [](const std::string& line) {
            return line.rfind("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":0,", 0) == 0;
        }))
        << "no reload to the left edge: " << ::testing::PrintToString(lines);
}

}  // namespace
}  // namespace vorn::test
