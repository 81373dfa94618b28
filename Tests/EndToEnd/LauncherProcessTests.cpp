// The launcher as a process on the headless host: its transcript, its exit code, the single
// instance across processes.
#include <fstream>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Platform/Win32.h"
#include "Process.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;

class LauncherProcessTest : public vorn::test::HeadlessTest {
protected:
    // Runs vornbar headless in the test's directory with the given script.
    vorn::test::ProcessResult launch(const std::string& script = "") {
        dir.write("script.txt", script);
        return vorn::test::runProcess(
            {VORNBAR_EXE}, {{"VORN_HOST", "headless"},
                            {"VORN_SCRIPT", (dir.path() / "script.txt").string()},
                            {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}});
    }

    std::vector<std::string> transcript() const {
        std::ifstream in(dir.path() / "transcript.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    static DataFile sample() {
        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
        file.categories[0].buttons.push_back({.name = "xterm"});
        return file;
    }
};

TEST_F(LauncherProcessTest, EmptyDirectoryShowsOneErrorBoxAndExitsWithZero) {
    auto result = launch();
    EXPECT_EQ(result.exitCode, 0) << result.output;

    std::vector<std::string> lines = transcript();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.front().rfind("{\"ev\":\"start\",\"host\":\"headless\"", 0), 0u);
    int boxes = 0;
    for (const std::string& line : lines) {
        if (line.rfind("{\"ev\":\"messagebox\",", 0) == 0) {
            ++boxes;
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
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
    EXPECT_FALSE(dir.exists("VORNData.Cfg"));
}

TEST_F(LauncherProcessTest, SecondCopyExitsAtOnceWithoutAnyEffect) {
    HANDLE running = CreateMutexA(nullptr, FALSE, "Vornbar_Mutex");  // as the first copy holds it
    ASSERT_NE(running, nullptr);
    sample().write(dir.path() / "VORNBasic.Cfg");

    auto result = launch("wait 5000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(transcript(),
              (std::vector<std::string>{
                  "{\"ev\":\"start\",\"host\":\"headless\",\"width\":1024,\"height\":768}",
                  "{\"ev\":\"exit\",\"code\":0}"}));
    EXPECT_FALSE(dir.exists("VORNData.Cfg"));

    CloseHandle(running);
    result = launch();
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(dir.exists("VORNData.Cfg")) << "once the first copy is gone, a new one starts";
}

TEST_F(LauncherProcessTest, FirstStartCopiesTheBasicFileAndRunsUntilTheSessionEnds) {
    sample().write(dir.path() / "VORNBasic.Cfg");
    auto result = launch("screen 800 600\nwait 2000\n");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(dir.read("VORNData.Cfg"), dir.read("VORNBasic.Cfg"));
    std::vector<std::string> lines = transcript();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "{\"ev\":\"start\",\"host\":\"headless\",\"width\":800,\"height\":600}",
                         "{\"ev\":\"exit\",\"code\":0}"}));
}

TEST_F(LauncherProcessTest, BrokenScriptStopsBeforeTheStart) {
    auto result = launch("wait soon\n");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.output.find("line 1: not a number: soon"), std::string::npos) << result.output;
    EXPECT_FALSE(dir.exists("transcript.jsonl"));
}

}  // namespace
