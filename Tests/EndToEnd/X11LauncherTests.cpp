// The launcher on a real X display: a private Xvfb under openbox, an EWMH window manager. The
// toolbar must stand as a dock holding its strip, move its strip when another process asks
// for a reload, and end with the display as a desktop session ends.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "DataFileWriter.h"
#include "Harness.h"
#include "Process.h"

namespace {

using vorn::datafile::Category;
using vorn::datafile::DataFile;
using vorn::test::ChildProcess;

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr const char* kOpenbox = "/usr/bin/openbox";
constexpr const char* kXprop = "/usr/bin/xprop";
constexpr const char* kXwininfo = "/usr/bin/xwininfo";

bool installed(const char* path) {
    return access(path, X_OK) == 0;
}

// Tries until it holds, for at most 20 seconds: the window manager and the launcher answer in
// their own time.
bool eventually(const std::function<bool()>& holds) {
    for (int tries = 0; tries < 400; ++tries) {
        if (holds()) return true;
        usleep(50000);
    }
    return holds();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class X11LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {kXvfb, kOpenbox, kXprop, kXwininfo}) {
            if (!installed(tool)) GTEST_SKIP() << tool << " is not installed";
        }
        std::filesystem::create_directory(dir.path() / "session");
        chmod((dir.path() / "session").c_str(), 0700);
        startDisplay();
        ASSERT_FALSE(display.empty()) << "Xvfb did not come up";
        openbox = vorn::test::startProcess({kOpenbox}, env());
        ASSERT_TRUE(eventually([&] {
            return contains(x({kXprop, "-root", "_NET_SUPPORTING_WM_CHECK"}), "window id");
        })) << "openbox did not take the display";

        DataFile file;
        file.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
        file.categories[0].buttons.push_back({.name = "xterm"});
        file.header.barFlags = vorn::datafile::kEdgeRight | vorn::datafile::kOnTop;
        file.write(dir.path() / "VORNData.Cfg");
        launcher = vorn::test::startProcess({VORNBAR_EXE}, env());
        ASSERT_TRUE(eventually([&] {
            return !toolbarHandle().empty() && !toolbarWindow().empty();
        })) << "the toolbar never came up";
    }

    void TearDown() override {
        // The display goes first: the launcher ends with its session.
        for (ChildProcess* child : {&xvfb, &openbox, &launcher}) {
            if (child->pid > 0) {
                kill(child->pid, SIGTERM);
                vorn::test::waitProcess(*child);
                child->pid = -1;
            }
        }
    }

    // Xvfb picks a free display number and says which.
    void startDisplay() {
        xvfb = vorn::test::startProcess(
            {kXvfb, "-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        std::string line;
        char c;
        while (read(xvfb.outputFd, &c, 1) == 1) {
            if (c != '\n') {
                line += c;
                continue;
            }
            if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])) &&
                line.find_first_not_of("0123456789") == std::string::npos) {
                display = ":" + line;
                return;
            }
            line.clear();
        }
    }

    std::vector<std::pair<std::string, std::string>> env() const {
        return {{"DISPLAY", display},
                {"VORN_HOST", "x11"},
                {"XDG_RUNTIME_DIR", (dir.path() / "session").string()},
                {"VORN_TRANSCRIPT", (dir.path() / "transcript.jsonl").string()}};
    }

    std::string x(const std::vector<std::string>& argv) const {
        return vorn::test::runProcess(argv, env()).output;
    }

    std::vector<std::string> transcript() const {
        std::ifstream in(dir.path() / "transcript.jsonl");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    bool transcriptHas(const std::string& part) const {
        for (const std::string& line : transcript()) {
            if (contains(line, part)) return true;
        }
        return false;
    }

    // The toolbar's handle in decimal, from its creation in the transcript.
    std::string toolbarHandle() const {
        for (const std::string& line : transcript()) {
            size_t key = line.find("\"hwnd\":");
            if (contains(line, "\"op\":\"create\",\"class\":\"VORNToolWin\"") &&
                key != std::string::npos) {
                return line.substr(key + 7, line.find('}', key) - key - 7);
            }
        }
        return "";
    }

    // The toolbar's X window id, once it is mapped.
    std::string toolbarWindow() const {
        std::string tree = x({kXwininfo, "-root", "-tree"});
        size_t at = tree.find("\"VORNToolWin\": (\"vornbar\" \"VORNToolWin\")");
        if (at == std::string::npos) return "";
        size_t start = tree.rfind("0x", at);
        return tree.substr(start, tree.find(' ', start) - start);
    }

    std::string property(const std::string& name) const {
        return x({kXprop, "-id", toolbarWindow(), name});
    }

    std::string workArea() const {
        std::string out = x({kXprop, "-root", "_NET_WORKAREA"});
        size_t eq = out.find("= ");
        // The first desktop's four numbers.
        size_t end = eq;
        for (int commas = 0; commas < 4 && end != std::string::npos; ++commas) {
            end = out.find(',', end + 1);
        }
        return eq == std::string::npos ? out : out.substr(eq + 2, end - eq - 2);
    }

    vorn::test::TempDir dir;
    std::string display;
    ChildProcess xvfb;
    ChildProcess openbox;
    ChildProcess launcher;
};

TEST_F(X11LauncherTest, ToolbarIsADockOnTopAtTheRightEdgeHoldingItsWidth) {
    // The sample's bar: an eighth of the 1024-pixel screen, the whole height.
    EXPECT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }))
        << "the work area is " << workArea();
    std::string geometry = x({kXwininfo, "-id", toolbarWindow()});
    EXPECT_TRUE(contains(geometry, "Absolute upper-left X:  896")) << geometry;
    EXPECT_TRUE(contains(geometry, "Absolute upper-left Y:  0")) << geometry;
    EXPECT_TRUE(contains(geometry, "Width: 128")) << geometry;
    EXPECT_TRUE(contains(geometry, "Height: 768")) << geometry;

    EXPECT_TRUE(contains(property("_NET_WM_WINDOW_TYPE"), "= _NET_WM_WINDOW_TYPE_DOCK"));
    EXPECT_TRUE(
        contains(property("_NET_WM_STRUT_PARTIAL"), "= 0, 128, 0, 0, 0, 0, 0, 767, 0, 0, 0, 0"))
        << property("_NET_WM_STRUT_PARTIAL");
    EXPECT_TRUE(contains(property("_NET_WM_STRUT"), "= 0, 128, 0, 0"));
    EXPECT_TRUE(contains(property("_NET_WM_DESKTOP"), "= 4294967295"));
    std::string state;
    eventually([&] {
        state = property("_NET_WM_STATE");
        return contains(state, "_NET_WM_STATE_ABOVE");
    });
    for (const char* each :
         {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        EXPECT_TRUE(contains(state, each)) << state;
    }
}

TEST_F(X11LauncherTest, ReloadPostedByAnotherProcessMovesTheStripToTheLeft) {
    ASSERT_TRUE(eventually([&] { return workArea() == "0, 0, 896, 768"; }));
    DataFile left;
    left.categories.push_back(Category{.name = "Office", .folder = "/usr/bin/"});
    left.header.barFlags = vorn::datafile::kEdgeLeft | vorn::datafile::kOnTop;
    left.write(dir.path() / "VORNData.Cfg");

    std::string hwnd = toolbarHandle();
    auto refused = vorn::test::runProcess({VORNPOST_EXE, hwnd, "0x10"}, env());
    EXPECT_EQ(refused.exitCode, 1) << "WM_CLOSE is not taken from outside";
    auto posted = vorn::test::runProcess({VORNPOST_EXE, hwnd, "0x401"}, env());
    EXPECT_EQ(posted.exitCode, 0) << posted.output;

    EXPECT_TRUE(eventually([&] { return workArea() == "128, 0, 896, 768"; }))
        << "the work area is " << workArea();
    EXPECT_TRUE(transcriptHas("{\"ev\":\"appbar\",\"msg\":\"ABM_SETPOS\",\"edge\":0,"));
    EXPECT_TRUE(
        contains(property("_NET_WM_STRUT_PARTIAL"), "= 128, 0, 0, 0, 0, 767, 0, 0, 0, 0, 0, 0"))
        << property("_NET_WM_STRUT_PARTIAL");
    std::string geometry = x({kXwininfo, "-id", toolbarWindow()});
    EXPECT_TRUE(contains(geometry, "Absolute upper-left X:  0")) << geometry;
}

TEST_F(X11LauncherTest, TheLauncherEndsWithItsDisplayThroughItsExitHandlers) {
    kill(xvfb.pid, SIGTERM);
    vorn::test::waitProcess(xvfb);
    xvfb.pid = -1;
    auto result = vorn::test::waitProcess(launcher);
    launcher.pid = -1;
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::vector<std::string> lines = transcript();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "{\"ev\":\"exit\",\"code\":0}");
}

}  // namespace
