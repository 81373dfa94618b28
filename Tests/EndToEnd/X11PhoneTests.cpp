// The phone dialer on a real X display: with a dialler registered for tel: URIs in a private data
// and configuration home (a desktop entry and mimeapps.list, as the desktop keeps them), a click
// on a phone book entry and one on "Dial" start that dialler with the entry's number as a tel: URI,
// its one argument, through GIO and no shell.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "PhoneBookWriter.h"
#include "Process.h"
#include "ShellTestDesktop.h"
#include "TelHandler.h"
#include "Transcript.h"

namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kXdotool = "/usr/bin/xdotool";

bool eventually(const std::function<bool()>& holds) {
    for (int tries = 0; tries < 400; ++tries) {
        if (holds()) return true;
        usleep(50000);
    }
    return holds();
}

// The last place the transcript gives the toolbar: left, top, right, bottom.
std::optional<std::array<int, 4>> toolbarRect(const std::vector<std::string>& lines) {
    std::optional<std::array<int, 4>> found;
    for (const std::string& line : lines) {
        size_t at = line.find("\"rect\":[");
        if (line.find("\"class\":\"VORNToolWin\"") == std::string::npos ||
            at == std::string::npos) {
            continue;
        }
        std::array<int, 4> rect{};
        const char* p = line.c_str() + at + 8;
        for (int& side : rect) {
            char* end = nullptr;
            side = static_cast<int>(std::strtol(p, &end, 10));
            p = end + 1;
        }
        found = rect;
    }
    return found;
}

class X11PhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kXvfb, kXdotool}) {
            if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        }
        std::filesystem::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
        xvfb = std::make_unique<vorn::test::PrivateXvfb>("1024x768x24");
        ASSERT_FALSE(xvfb->display.empty()) << "Xvfb did not come up";
    }
    void TearDown() override {
        if (launcher.pid > 0) {
            kill(launcher.pid, SIGTERM);
            vorn::test::waitProcess(launcher);
        }
        xvfb.reset();
    }

    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"DISPLAY", xvfb->display},
                {"VORN_HOST", "x11"},
                {"VORN_SESSION_END", "record"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"HOME", (dir.path() / "home").string()},
                {"XDG_DATA_HOME", dataHome().string()},
                {"XDG_CONFIG_HOME", configHome().string()},
                {"XDG_DATA_DIRS", (dir.path() / "share").string()},
                {"XDG_CONFIG_DIRS", (dir.path() / "etc").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }
    std::filesystem::path dataHome() const { return dir.path() / "home/.local/share"; }
    std::filesystem::path configHome() const { return dir.path() / "home/.config"; }

    void click(int x, int y) const {
        vorn::test::runProcess(
            {kXdotool, "mousemove", std::to_string(x), std::to_string(y), "click", "1"}, env());
    }

    vorn::test::TempDir dir;
    std::unique_ptr<vorn::test::PrivateXvfb> xvfb;
    vorn::test::ChildProcess launcher;
};

TEST_F(X11PhoneTest, DialStartsTheRegisteredDiallerWithTheEntrysNumber) {
    std::filesystem::path record = dir.path() / "called";
    vorn::test::writeTelHandler(dataHome(), configHome(), record);
    std::filesystem::copy(std::filesystem::path(VORN_BINARY_DIR) / "run" / "Media",
                          dir.path() / "Media", std::filesystem::copy_options::recursive);

    // The phone alone in a tool box of three quarters of a half-screen bar, three quarters high.
    vorn::datafile::DataFile file;
    file.categories.push_back(vorn::datafile::Category{.name = "Office", .folder = "/"});
    vorn::datafile::Header& h = file.header;
    h.barArea = {0.5f, 0.0f, 0.5f, 1.0f};
    h.categoryStyle.area = {0.0f, 0.0f, 0.75f, 0.125f};
    h.appStyle.area = {0.75f, 0.0f, 0.25f, 1.0f};
    h.globalStyle.area = {0.0f, 0.125f, 0.75f, 0.0625f};
    h.toolBoxArea = {0.0f, 0.1875f, 0.75f, 0.75f};
    h.meterBoxArea = {0.0f, 0.9375f, 0.75f, 0.0625f};
    file.write(dir.path() / "VORNData.Cfg");
    vorn::datafile::WriteBytes(dir.path() / "VORNTool.Cfg",
                               vorn::datafile::ToolFileBytes({0, 0, 1}));
    // Every entry has the one number, so that a click anywhere on the list's entries picks it.
    vorn::datafile::PhoneBook book;
    for (int i = 0; i < 30; ++i) {
        std::string name = "Person ";  // appended: GCC 12 at -O3 takes "x" + string for an overlap
        book.entries.push_back({name += std::to_string(i), "+1 555 0100"});
    }
    book.write(dir.path() / "PhoneList.cfg");

    launcher = vorn::test::startProcess({VORNBAR_EXE}, env());
    std::optional<std::array<int, 4>> bar;
    ASSERT_TRUE(eventually([&] {
        bar = toolbarRect(vorn::test::transcriptLines(dir.path() / "transcript.jsonl"));
        return bar && (*bar)[2] - (*bar)[0] > 400;
    })) << "the toolbar never came up";
    usleep(500000);  // let it draw and take input

    // Where the layout puts the parts: the boxes above the configuration strip (2.5 % of the
    // height), the tool box's frame and its 20-pixel strip, then the dialer's fractions.
    int left = (*bar)[0], width = (*bar)[2] - (*bar)[0], height = (*bar)[3] - (*bar)[1];
    int layoutHeight = height - static_cast<int>(height * 0.025);
    int areaLeft = left + 2 + 5;
    int areaWidth = static_cast<int>(width * 0.75) - 10;
    int areaTop = (*bar)[1] + static_cast<int>(layoutHeight * 0.1875) + 5 + 20;
    int areaHeight = static_cast<int>(layoutHeight * 0.75) - 10 - 20;
    click(areaLeft + areaWidth / 2, areaTop + static_cast<int>(areaHeight * 0.2));  // the list
    click(areaLeft + static_cast<int>(areaWidth * 0.75),
          areaTop + static_cast<int>(areaHeight * 0.94));  // "Dial"

    ASSERT_TRUE(vorn::test::waitForFile(record)) << "the dialler never ran";
    EXPECT_EQ(vorn::test::fileLines(record), (std::vector<std::string>{"tel:+15550100"}));
    bool recorded = false;
    for (const std::string& line : vorn::test::transcriptLines(dir.path() / "transcript.jsonl")) {
        recorded |= line.find("\"ev\":\"call\"") != std::string::npos &&
                    line.find("\"result\":0") != std::string::npos;
    }
    EXPECT_TRUE(recorded) << "the request and its answer are in the transcript";
}

}  // namespace
